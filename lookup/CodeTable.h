// SPDX-License-Identifier: MIT
// The code table read once, whole, for the command line: every row of section
// "haoma" by the rules of the window's lookup (QueryCode), each key with its
// first row, the one QueryCode finds; and the codes' patterns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/FileBytes.h"

namespace lookup {

// A table that cannot be used: one line naming the file and why.
struct TableError : std::runtime_error {
    enum class Kind {
        Unread,        // the file cannot be read
        NotCodeTable,  // it has no section "haoma"
    };
    TableError(Kind kind, const std::string& what) : std::runtime_error(what), kind(kind) {}
    Kind kind;
};

class CodeTable {
public:
    // Reads `file` (an empty path: the program's own file name is unknown);
    // throws TableError.
    explicit CodeTable(const std::filesystem::path& file);

    // The value stored for `key`, both code page 936, or std::nullopt where
    // the table has none. The first few keys are searched for in the file's
    // bytes, as the window's query searches; then the rows are indexed and
    // the file's bytes let go. Throws TableError.
    std::optional<std::string> Find(std::string_view key) const;

    // Calls `visit(key, value)`, in the table's order, for each key whose
    // first row (the one the window's query finds) `keep(value)` accepts.
    // Before the rows are indexed, walks the file's bytes, and a second time
    // where some row was kept, for the first rows of the kept keys. Throws
    // TableError.
    using RowFilter = std::function<bool(std::string_view value)>;
    using RowVisitor = std::function<void(std::string_view key, std::string_view value)>;
    void ForEachRow(const RowFilter& keep, const RowVisitor& visit) const;

private:
    // The rows side by side in rows_, each a key's length (7 bits a byte,
    // the lowest first, the high bit set on all but the last), its key, its
    // value and a nul byte (a value holds none): about the table's own size.
    struct Row {
        std::string_view key, value;
        std::size_t next;
    };
    // Walks the file's rows into rows_ and slots_, once.
    void Index() const;
    Row RowAt(std::size_t at) const;
    std::string_view KeyAt(std::size_t at) const;
    void Add(std::string_view key, std::string_view value) const;
    void Grow() const;
    // Where the row of `key` is, or would go, in slots_.
    std::size_t SlotOf(std::string_view key) const;

    std::string name_;  // the file's name, UTF-8
    // The file's bytes until the rows are indexed.
    mutable std::optional<platform::FileBytes> bytes_;
    mutable int searches_ = 0;
    mutable std::string rows_;
    // A hash table of the rows' places in rows_ plus one, 0 where empty.
    mutable std::vector<std::uint32_t> slots_;
    mutable std::size_t count_ = 0;
};

// The codes of a value: its words, separated by blanks.
std::vector<std::string_view> Codes(std::string_view value);

// The places of a code as four-corner codes are written: 4744.7 is 47447.
std::string Places(std::string_view code);

// A pattern of codes: 1 to 5 places, each a digit or '?' for any one, with
// a point allowed before the fifth (4744.7). A pattern shorter than a code
// matches its start; a pattern of five places matches a code of four, whose
// fifth place is unknown, on its four.
class CodePattern {
public:
    static std::optional<CodePattern> Parse(std::string_view pattern);

    enum class Match { None, FourKnown, Full };
    // How the best of the codes of `value` matches.
    Match Of(std::string_view value) const;

private:
    explicit CodePattern(std::string places) : places_(std::move(places)) {}
    std::string places_;
};

}  // namespace lookup
