// SPDX-License-Identifier: MIT
// The code table as the commands read it: once, whole, every key of section
// "haoma" found by the rules of the window's lookup.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cli {

// A table that cannot be read: one line naming the file and why.
struct TableError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CodeTable {
public:
    // A key and its value, code page 936 bytes.
    struct Row {
        std::string key;
        std::string value;
    };

    // Reads `file`; throws TableError.
    explicit CodeTable(const std::filesystem::path& file);

    // The value stored for `key` (code page 936), or nullptr where the
    // table has none.
    const std::string* Find(std::string_view key) const;

    // The rows in the table's order, each key once: with its first row, the
    // one the window's lookup finds.
    const std::vector<Row>& Rows() const { return rows_; }

private:
    std::vector<Row> rows_;
    std::unordered_map<std::string, std::size_t> byKey_;
};

// The bytes that the table stores one UTF-8 character's key in, or
// std::nullopt where the character has none (a lone surrogate). The
// one conversion of the input's characters to the table's.
std::optional<std::string> TableBytes(std::string_view character);

// The codes of a value: its words, separated by blanks.
std::vector<std::string_view> Codes(std::string_view value);

// The places of a code as four-corner codes are written: 4744.7 is 47447.
std::string Places(std::string_view code);

}  // namespace cli
