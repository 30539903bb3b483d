// SPDX-License-Identifier: MIT
// The two commands. Each returns the program's exit status.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Console.h"
#include "lookup/CodeTable.h"

namespace cli {

// Exit statuses of sysexits.h.
inline constexpr int kUsageError = 64;
inline constexpr int kDataError = 65;
inline constexpr int kNoInput = 66;
inline constexpr int kIoError = 74;

// How an input's bytes are read: detected, or as the user says.
enum class Encoding { Detect, Utf8, Gb18030, Utf16Le, Utf16Be };

struct Options {
    bool all = false;     // code: blanks and line breaks too
    bool four = false;    // four places, the fifth left off
    bool first = false;   // the first of several codes
    bool json = false;    // one JSON object a line
    bool unique = false;  // code: each character once
    bool han = false;     // code: ideographs alone
    bool dotted = false;  // the fifth place after a point: 4744.7
    bool chars = false;   // find: the characters alone, on one line
    Encoding encoding = Encoding::Detect;
};

// The codes of a table value as `options` show them, in UTF-8.
std::vector<std::string> ShownCodes(std::string_view value, const Options& options);

// Appends a character's line of output to `line`: the character and its
// codes, and for `find` whether the match knew only four places.
void AppendLine(std::string& line, std::string_view character, const std::vector<std::string>& codes,
                const Options& options, std::optional<bool> fourKnown = std::nullopt);

// `code`: a line for each character of `texts`, then of `files` ("-" is
// standard input), or of standard input when there are neither. 1 when the
// table lacks an ideograph, kDataError at text that is not valid in its
// encoding, kNoInput at a file that cannot be read.
int Code(const lookup::CodeTable& table, const Options& options, std::span<const std::string> texts,
         std::span<const std::string> files, Output& out);

// `find`: each row whose code matches one of `patterns`, in the table's
// order; 1 when none matches.
int Find(const lookup::CodeTable& table, const Options& options,
         std::span<const lookup::CodePattern> patterns, Output& out);

}  // namespace cli
