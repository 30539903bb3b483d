// SPDX-License-Identifier: MIT
// The profile reader: one value from an initialization file, read the way
// Windows reads files made there.
//
// A file is lines of text. CR LF, LF and a lone CR each end a line; the last
// line needs no line end; blanks are spaces and tabs.
//   - a line whose first non-blank character is '[' starts a section; its name
//     runs to the first ']' (or the line's end), without the blanks around it;
//     text after the ']' is ignored. Lines before the first header belong to
//     no section. Only the first section of the asked name is searched.
//   - a line whose first non-blank character is ';' is a comment.
//   - any other line with an '=' is a key line: the key is the text before the
//     first '=', the value the text after it, both without the blanks around
//     them; the value then ends at its first nul byte, as the system's reader
//     hands it out as a C string, and one pair of matching outer quotes
//     ("..." or '...') is taken off what is left. The first key line with the
//     asked key wins.
//   - other lines are ignored.
// Section names and keys compare byte for byte, except that single-byte ASCII
// letters compare without regard to case. A byte that is the second byte of a
// double-byte character is never folded, nor taken for '[', ']' or any other
// mark of the layout.
//
// A file is read in the encoding that DetectFileEncoding finds; one that can
// be both code page 936 and UTF-8 is read as code page 936 and, where the key
// is not found that way, again as UTF-8. Names, keys and values go in and come
// out as code page 936 (CodePage.h), whatever the file's encoding; in a UTF-8
// file a byte that starts no character comes out as '?', and in a UTF-16 file
// an unpaired surrogate as U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/FileBytes.h"

namespace platform {

// The largest tables read. A query holds the whole file in memory, and a
// UTF-16 file's UTF-8 form beside it, which takes up to one and a half times
// the file's size; values are never copied whole. So neither kind of table
// makes a query take more than 2 GiB for its copies: a table in code page 936
// or UTF-8 may have 2 GiB, one with a UTF-16 mark 800 MiB. A larger table is
// not read, and answers as a missing one does.
struct TableLimits {
    std::uint64_t size;       // any table
    std::uint64_t utf16Size;  // a table with a UTF-16 mark
};
inline constexpr TableLimits kTableLimits{kMaxFileSize, std::uint64_t{800} << 20};

// The value of `key` in section `section` of a file whose whole content is
// `content`, not cut; std::nullopt when the section or the key is missing.
std::optional<std::string> FindProfileValue(std::string_view content, std::string_view section,
                                            std::string_view key);

// Calls `visit` with the key and the value of each key line of the first
// section named `section`, in the file's order: the rows FindProfileValue
// searches, a value as it gives it. A repeated key is visited each time
// (FindProfileValue finds its first row). A file read both ways is walked
// both ways, as code page 936 first; in a UTF-8 or UTF-16 file a key that
// code page 936 cannot represent is left out, since no key finds it. Returns
// whether the file has such a section.
using ProfileRowVisitor = std::function<void(std::string_view key, std::string_view value)>;
bool ForEachProfileRow(std::string_view content, std::string_view section, const ProfileRowVisitor& visit);

// Whether the file has a section named `section`, as ForEachProfileRow
// answers, without a walk of its rows.
bool HasProfileSection(std::string_view content, std::string_view section);

// `key` with its single-byte ASCII letters in lower case: two keys are the
// same key to the reader exactly when these forms of them are equal.
std::string FoldedProfileKey(std::string_view key);

// `text` cut to fit a buffer of `bufferSize` bytes that also holds a
// terminating zero, never in the middle of a code page 936 double-byte
// character.
std::string CutToBuffer(std::string_view text, std::size_t bufferSize);

// A table file read whole, or why it could not be (ReadRegularFile's reasons,
// "a UTF-16 table larger than 800 MiB", "too large for the memory left").
// Never throws.
struct TableFile {
    std::optional<FileBytes> bytes;
    std::string why;  // where there are no bytes: why, in UTF-8
};
TableFile ReadTableFile(const std::filesystem::path& file, const TableLimits& limits = kTableLimits);

// What Windows' profile reader leaves in a buffer of `bufferSize` bytes: the
// value of `key` in `section` of `file`, or `defaultText` when the file cannot
// be read (ReadTableFile) or holds no such value; either cut by CutToBuffer.
// Reads the file afresh and closes it. Never throws.
std::string ReadProfileString(std::string_view section, std::string_view key, std::string_view defaultText,
                              std::size_t bufferSize, const std::filesystem::path& file,
                              const TableLimits& limits = kTableLimits);

#ifdef QUORVANE_COUNT_SEARCHES
// A seam for the tests alone, never built into the program: how many bytes
// this thread's reader searches have gone through so far, and in how many
// searches (each a call with a cost of its own), so that the cost of a query
// can be counted instead of timed.
std::uint64_t SearchedBytes();
std::uint64_t Searches();
#endif

}  // namespace platform
