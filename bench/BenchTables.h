// The code tables the query benchmarks read: the shipped one, and larger ones
// made at start in a temporary folder, each with a key to find near its end
// and a key it lacks, plus the copies the other readers need.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace bench {

struct Table {
    std::string name;              // "Shipped", "Rows100k", "Rows1M"
    std::size_t rows = 0;          // key lines under [haoma]
    std::size_t bytes = 0;         // size of the GBK file
    std::filesystem::path gbk;     // code page 936, CR LF, as shipped
    std::filesystem::path utf8;    // the same table in UTF-8, nothing else changed (QSettings)
    std::filesystem::path keyFile; // UTF-8 with the comment marked '#' instead of ';' (GKeyFile)
    std::string hitKey;            // GBK; a key near the end, first seen at its own line
    std::string hitKeyUtf8;
    std::string hitCode;           // its value
    std::size_t hitOffset = 0;     // where its line starts in the GBK file
    std::string missKey;           // GBK; a character the table does not hold anywhere
    std::string missKeyUtf8;
};

// The shipped table, read from `shipped` (its copies are made on first use).
const Table& ShippedTable(const std::filesystem::path& shipped);

// A generated table of `rows` key lines: distinct keys of 1 to 3 characters
// taken from the shipped table's characters, codes of 4 digits and mostly a
// fifth, the shipped table's first two lines on top. Its last 64 rows are
// one-character keys of characters no other key holds, so its hit key is, as
// in the shipped table, one character near the end. Made on first use.
const Table& GeneratedTable(const std::filesystem::path& shipped, std::size_t rows, std::string name);

// The folder the tables are made in; removed when the program ends.
const std::filesystem::path& WorkFolder();

}  // namespace bench
