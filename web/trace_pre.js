// SPDX-License-Identifier: GPL-3.0-or-later
// The trace on node ends by setting its exit status, not by exiting at once,
// so that every row already written to a pipe reaches the reader.
Module['quit'] = (status, toThrow) => {
    process.exitCode = status;
    throw toThrow;
};
