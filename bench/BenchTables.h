// SPDX-License-Identifier: MIT
// The code tables the query benchmarks read: the shipped one, and larger ones
// made at start in a temporary folder, each with a key to find near its end
// and a key it lacks, plus the copies the other readers need and the shipped
// table saved as UTF-8 and as UTF-16.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace bench {

struct Table {
    std::string name;            // "Shipped", "Rows100k", "Rows1M", "Words1M", "ShippedUtf8", "ShippedUtf16"
    std::size_t rows = 0;        // key lines under [haoma]
    std::size_t bytes = 0;       // size of `file`
    std::filesystem::path file;  // what QueryCode reads: code page 936, CR LF, as shipped (the
                                 // encoded copies: UTF-8 without a mark, UTF-16 LE with one)
    std::filesystem::path utf8;  // the same table in UTF-8, nothing else changed (QSettings)
    std::filesystem::path keyFile;  // UTF-8 with the comment marked '#' instead of ';' (GKeyFile)
    std::string hitKey;             // GBK; a key near the end, first seen at its own line (Words1M:
                                    // seen inside many keys before)
    std::string hitKeyUtf8;
    std::string hitCode;        // its value
    std::size_t hitOffset = 0;  // where its line starts in the GBK file
    std::string missKey;        // GBK; a character the table does not hold anywhere (Words1M:
                                // one it holds inside many keys, never alone)
    std::string missKeyUtf8;
    bool missKeyInside = false;  // whether the miss key's bytes stand inside other keys
};

// The shipped table, read from `shipped` (its copies are made on first use).
const Table& ShippedTable(const std::filesystem::path& shipped);

// A generated table of `rows` key lines: distinct keys of 1 to 3 characters
// taken from the shipped table's characters, codes of 4 digits and mostly a
// fifth, the shipped table's first two lines on top. Its last 64 rows are
// one-character keys of characters no other key holds, so its hit key is, as
// in the shipped table, one character near the end. Made on first use.
const Table& GeneratedTable(const std::filesystem::path& shipped, std::size_t rows, std::string name);

// A table of `rows` key lines whose keys are two-character words of the
// shipped table's characters, the shipped table's first two lines on top.
// Half the words hold one of 64 common characters; the hit key is one of them,
// with its own row last, the miss key another, with none. Made on first use.
const Table& WordsTable(const std::filesystem::path& shipped, std::size_t rows, std::string name);

// The shipped table saved as UTF-8 (no mark) or as UTF-16 LE (with its mark),
// with the same keys: QueryCode takes GBK keys whatever the file holds.
enum class Encoding { Utf8, Utf16 };
const Table& EncodedShippedTable(const std::filesystem::path& shipped, Encoding encoding);

// The folder the tables are made in; removed when the program ends.
const std::filesystem::path& WorkFolder();

}  // namespace bench
