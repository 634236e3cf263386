// SPDX-License-Identifier: GPL-3.0-or-later
// One object for the page's script, its fields named, written as JSON: a
// row of a table reaches the page with each value under its own name, so
// that no two can be swapped on the way.
#pragma once

#include <string>
#include <string_view>

namespace sommerfugl::web {

class JsonFields {
public:
    JsonFields& text(std::string_view key, std::string_view value)
    {
        name(key);
        quote(value);
        return *this;
    }
    JsonFields& number(std::string_view key, long value)
    {
        name(key);
        json_ += std::to_string(value);
        return *this;
    }
    JsonFields& flag(std::string_view key, bool value)
    {
        name(key);
        json_ += value ? "true" : "false";
        return *this;
    }

    // The object, closed.
    std::string json() const { return json_ + '}'; }

    // Hands the object to one of the page's functions, which takes it as UTF-8 and its length.
    void sendTo(void (*receive)(const char*, int)) const
    {
        const std::string object = json();
        receive(object.data(), static_cast<int>(object.size()));
    }

private:
    void name(std::string_view key)
    {
        if (json_.size() > 1)
            json_ += ',';
        quote(key);
        json_ += ':';
    }

    void quote(std::string_view value)
    {
        json_ += '"';
        for (const char c : value) {
            if (c == '"' || c == '\\') {
                json_ += '\\';
                json_ += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                // By hand rather than by printf, whose machinery would weigh several kilobytes in the page.
                constexpr std::string_view hex = "0123456789abcdef";
                json_ += "\\u00";
                json_ += hex[static_cast<unsigned char>(c) >> 4];
                json_ += hex[static_cast<unsigned char>(c) & 15];
            } else {
                json_ += c; // UTF-8 goes through as it is
            }
        }
        json_ += '"';
    }

    std::string json_ = "{";
};

} // namespace sommerfugl::web
