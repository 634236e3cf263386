// SPDX-License-Identifier: GPL-3.0-or-later
#include "trace.h"

#include <iostream>

int main(int argc, char** argv)
{
    // This lets std::cout buffer apart from C stdio for the many rows.
    std::ios::sync_with_stdio(false);
    return sommerfugl::traceMain(argc, argv, std::cout, std::cerr);
}
