// SPDX-License-Identifier: GPL-3.0-or-later
// Just enough JSON for the tests' own files (the lesson's facts): objects,
// arrays, strings, numbers, true, false and null. A file it cannot read
// stops the test with the place where reading failed, never with a guess.
#pragma once

#include <cstddef>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sommerfugl::testing::json {

// One node of a parsed document, whatever its type; only the fields for that type are filled. Each
// accessor checks the type first and throws "expected …" on a mismatch, so a test stops rather
// than reading a default.
class Value {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // The comma operator runs expect first, so the field is reached only when the type matches.
    const std::string& str() const { return expect(Type::String, "a string"), text_; }
    double number() const { return expect(Type::Number, "a number"), number_; }
    // Truncates toward zero with no range check: 2.9 gives 2.
    int integer() const { return static_cast<int>(number()); }
    // A boolean is kept in number_ as 1 or 0, set by Reader::read.
    bool boolean() const { return expect(Type::Bool, "true or false"), number_ != 0; }

    // Counts members for an object and items for an array; any other type throws "expected an
    // array".
    std::size_t size() const
    {
        if (type_ == Type::Object)
            return members_.size();
        return expect(Type::Array, "an array"), items_.size();
    }
    const Value& operator[](std::size_t i) const
    {
        expect(Type::Array, "an array");
        if (i >= items_.size())
            throw std::out_of_range("item " + std::to_string(i) + " of " + std::to_string(items_.size()));
        return items_[i];
    }
    // A linear search that returns the first member with the name, so with a repeated key the
    // first one wins; a missing key throws out_of_range.
    const Value& operator[](std::string_view key) const
    {
        expect(Type::Object, "an object");
        for (const auto& [name, value] : members_)
            if (name == key)
                return value;
        throw std::out_of_range("no member \"" + std::string(key) + "\"");
    }
    const std::vector<Value>& items() const { return expect(Type::Array, "an array"), items_; }
    const std::vector<std::pair<std::string, Value>>& members() const
    {
        return expect(Type::Object, "an object"), members_;
    }

private:
    friend class Reader;
    void expect(Type type, const char* what) const
    {
        if (type_ != type)
            throw std::runtime_error(std::string("expected ") + what);
    }

    Type type_ = Type::Null;
    double number_ = 0;
    std::string text_;
    std::vector<Value> items_;
    std::vector<std::pair<std::string, Value>> members_;
};

// A recursive-descent parser over a view it does not own, so the text must outlive the Reader; at_
// is the byte offset that errors report.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) { }

    // Whitespace may follow the value, but nothing else: "1 2" fails here at byte 2.
    Value document()
    {
        Value value = read();
        space();
        if (at_ != text_.size())
            fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what) const
    {
        throw std::runtime_error("JSON at byte " + std::to_string(at_) + ": " + what);
    }
    void space()
    {
        while (at_ < text_.size()
               && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    // Compares only a prefix and does not check what follows, so "nullx" takes null and then fails
    // on the x in document or list.
    bool take(std::string_view word)
    {
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }
    char next()
    {
        if (at_ >= text_.size())
            fail("the text ends too soon");
        return text_[at_++];
    }

    // Literals are tried first, then the first character picks string, array or object, and
    // anything else is read as a number.
    Value read()
    {
        space();
        Value value;
        if (take("null"))
            return value;
        for (const bool truth : {true, false}) {
            if (take(truth ? "true" : "false")) {
                value.type_ = Value::Type::Bool;
                value.number_ = truth ? 1 : 0;
                return value;
            }
        }
        if (at_ >= text_.size())
            fail("a value is missing");
        const char c = text_[at_];
        if (c == '"') {
            value.type_ = Value::Type::String;
            value.text_ = string();
        } else if (c == '[') {
            value.type_ = Value::Type::Array;
            ++at_;
            list(']', [&] { value.items_.push_back(read()); });
        } else if (c == '{') {
            value.type_ = Value::Type::Object;
            ++at_;
            list('}', [&] {
                space();
                std::string key = string();
                space();
                if (next() != ':')
                    fail("a ':' is missing");
                value.members_.emplace_back(std::move(key), read());
            });
        } else {
            value.type_ = Value::Type::Number;
            const std::size_t from = at_;
            // Collects any run of these characters and lets the stream judge it. For "1-2" the
            // stream stops after 1 without reaching the end, so eof is false and the check below
            // fails with "not a number".
            while (at_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos)
                ++at_;
            if (at_ == from)
                fail("not a value");
            std::istringstream digits{std::string(text_.substr(from, at_ - from))};
            digits >> value.number_;
            if (!digits || !digits.eof())
                fail("not a number");
        }
        return value;
    }

    // An empty container closes at once. Otherwise a ',' must follow each item, and a trailing
    // comma as in [1,] fails inside read with "not a value", because ']' starts no value.
    template <typename Item> void list(char close, Item item)
    {
        space();
        if (at_ < text_.size() && text_[at_] == close) {
            ++at_;
            return;
        }
        for (;;) {
            item();
            space();
            const char c = next();
            if (c == close)
                return;
            if (c != ',')
                fail("a ',' is missing");
        }
    }

    std::string string()
    {
        if (next() != '"')
            fail("a string is missing");
        std::string out;
        for (char c = next(); c != '"'; c = next()) {
            if (c != '\\') {
                out += c;
                continue;
            }
            switch (const char e = next()) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '"':
            case '\\':
            case '/': out += e; break;
            default: fail("an escape these files do not use");
            }
        }
        return out;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The whole file is read into whole, which outlives the Reader that views it. A parse error is
// thrown again with the path in front; out_of_range from lookups is not caught here.
inline Value readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    const std::string whole = text.str();
    try {
        return Reader(whole).document();
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
}

} // namespace sommerfugl::testing::json
