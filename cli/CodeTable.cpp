// SPDX-License-Identifier: MIT
#include "cli/CodeTable.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <new>
#include <system_error>

#include "lookup/QueryCode.h"
#include "platform/system/CodePage.h"
#include "platform/system/FileBytes.h"
#include "platform/system/ProfileReader.h"

namespace cli {

namespace {

std::string Shown(const std::filesystem::path& file) {
    // The path's UTF-8 form, copied byte by byte into a std::string, so that error messages name
    // the file in UTF-8 whatever the native path encoding.
    const std::u8string name = file.u8string();
    return {name.begin(), name.end()};
}

// Why ReadRegularFile could not read `file`.
std::string WhyUnread(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error) return error.message();
    if (!std::filesystem::is_regular_file(status)) return "not a regular file";
    if (std::filesystem::file_size(file, error) > platform::kTableLimits.size) return "larger than 2 GiB";
    // errno is cleared first so that a nonzero value after the failed open can be read as that
    // open's cause; where none is set, the generic reason below is given.
    errno = 0;
    if (!std::ifstream(file, std::ios::binary) && errno != 0) return std::generic_category().message(errno);
    return "it cannot be read";
}

}  // namespace

CodeTable::CodeTable(const std::filesystem::path& file) {
    // An empty path is refused before any read, with its own message.
    if (file.empty()) throw TableError("the program's own file name, beside which MB.ini lies, is unknown");
    try {
        const auto bytes = platform::ReadRegularFile(file, platform::kTableLimits.size);
        if (!bytes) throw TableError(Shown(file) + ": " + WhyUnread(file));
        const std::string_view content = bytes->View();
        const auto marked = platform::MarkedEncoding(content);
        // UTF-16 tables get a second, smaller size limit on top of the one the read applied.
        if ((marked == platform::FileEncoding::Utf16LittleEndian ||
             marked == platform::FileEncoding::Utf16BigEndian) &&
            content.size() > platform::kTableLimits.utf16Size)
            throw TableError(Shown(file) + ": a UTF-16 table larger than 800 MiB");
        // about a row a line
        const auto lines = static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n'));
        // One reservation per newline, so that most rows are added without regrowing; a file with
        // no newline reserves nothing.
        rows_.reserve(lines);
        byKey_.reserve(lines);
        platform::ForEachProfileRow(
            content, lookup::kTableSection, [&](std::string_view key, std::string_view value) {
                // emplace inserts only when the folded key is new, so a later row whose key folds
                // to the same string is dropped and Find keeps returning the first row's value;
                // rows_.size() here is the index the pushed row will take.
                if (byKey_.emplace(platform::FoldedProfileKey(key), rows_.size()).second)
                    rows_.push_back({std::string(key), std::string(value)});
            });
    } catch (const std::bad_alloc&) {
        // A bad_alloc from reading, reserving or adding rows becomes a TableError naming the file.
        throw TableError(Shown(file) + ": too large for the memory left");
    }
}

const std::string* CodeTable::Find(std::string_view key) const {
    // The key is folded as the constructor folded the stored keys, so both sides match by the same
    // rule.
    const auto row = byKey_.find(platform::FoldedProfileKey(key));
    return row == byKey_.end() ? nullptr : &rows_[row->second].value;
}

std::optional<std::string> TableBytes(std::string_view character) {
    return platform::Utf8ToCp936(character);
}

std::vector<std::string_view> Codes(std::string_view value) {
    std::vector<std::string_view> codes;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (auto i = value.begin(); i != value.end();) {
        // Skips blanks, then takes the run up to the next blank; trailing blanks give an empty
        // run, not kept. " 4744.7\t80200 " yields "4744.7" and "80200".
        const auto begin = std::find_if_not(i, value.end(), blank);
        i = std::find_if(begin, value.end(), blank);
        if (begin != i) codes.emplace_back(begin, i);
    }
    return codes;
}

std::string Places(std::string_view code) {
    std::string places(code);
    // Every dot goes, so "4744.7" becomes "47447".
    std::erase(places, '.');
    return places;
}

}  // namespace cli
