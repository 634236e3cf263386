// SPDX-License-Identifier: GPL-3.0-or-later
// One object for the page's script, its fields named, written as JSON: a
// row of a table, or the record of an event, reaches the page with each
// value under its own name, so that no two can be swapped on the way.
// Written by hand rather than by printf, whose machinery would weigh
// several kilobytes in the page; each writer is kept out of line for the
// same reason, so that the record's many fields share one copy of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sommerfugl::web {

class JsonList;

class JsonFields {
public:
    [[gnu::noinline]] JsonFields& text(std::string_view key, std::string_view value)
    {
        name(key);
        quote(value);
        return *this;
    }
    [[gnu::noinline]] JsonFields& number(std::string_view key, long long value)
    {
        name(key);
        integer(value);
        return *this;
    }
    [[gnu::noinline]] JsonFields& flag(std::string_view key, bool value)
    {
        name(key);
        json_ += value ? "true" : "false";
        return *this;
    }
    // A decimal with `places` digits after the point, from a whole number
    // of its smallest units (a deadline in nanoseconds, written in
    // milliseconds), exactly.
    [[gnu::noinline]] JsonFields& fixed(std::string_view key, long long units, int places)
    {
        name(key);
        if (units < 0)
            json_ += '-';
        unsigned long long scale = 1;
        for (int i = 0; i < places; ++i)
            scale *= 10;
        const unsigned long long whole
            = units < 0 ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
        digits(whole / scale, 1);
        if (places > 0) {
            json_ += '.';
            digits(whole % scale, places);
        }
        return *this;
    }
    [[gnu::noinline]] JsonFields& object(std::string_view key, const JsonFields& value)
    {
        name(key);
        json_ += value.json_;
        json_ += '}';
        return *this;
    }
    JsonFields& list(std::string_view key, const JsonList& value);
    [[gnu::noinline]] JsonFields& numbers(std::string_view key, const std::vector<int>& values)
    {
        name(key);
        json_ += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                json_ += ',';
            integer(values[i]);
        }
        json_ += ']';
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

    void integer(long long value)
    {
        if (value < 0)
            json_ += '-';
        digits(value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value), 1);
    }

    // At least `least` digits, zeros before them where needed.
    void digits(unsigned long long value, int least)
    {
        char reversed[24];
        int count = 0;
        do {
            reversed[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 || count < least);
        while (count > 0)
            json_ += reversed[--count];
    }

    void quote(std::string_view value)
    {
        json_ += '"';
        for (const char c : value) {
            if (c == '"' || c == '\\') {
                json_ += '\\';
                json_ += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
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

// A list of objects, one after the other.
class JsonList {
public:
    [[gnu::noinline]] JsonList& add(const JsonFields& item)
    {
        if (!json_.empty())
            json_ += ',';
        json_ += item.json();
        return *this;
    }
    bool empty() const { return json_.empty(); }

private:
    friend class JsonFields;
    std::string json_;
};

inline JsonFields& JsonFields::list(std::string_view key, const JsonList& value)
{
    name(key);
    json_ += '[';
    json_ += value.json_;
    json_ += ']';
    return *this;
}

} // namespace sommerfugl::web
