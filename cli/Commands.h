// SPDX-License-Identifier: MIT
// The two commands. Each returns the program's exit status.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/CodeTable.h"
#include "cli/Console.h"

namespace cli {

// Exit statuses of sysexits.h.
inline constexpr int kUsage = 64;
inline constexpr int kDataError = 65;
inline constexpr int kNoInput = 66;
inline constexpr int kIoError = 74;

struct CodeOptions {
    bool all = false;     // blanks and line breaks too
    bool four = false;    // four places, the fifth left off
    bool first = false;   // the first of several codes
    bool json = false;    // one JSON object a line
    bool unique = false;  // each character once
};

// `code`: a line for each character of `texts`, or of standard input when
// there are none. 1 when the table lacks a character, kDataError at text
// that is not UTF-8.
int Code(const CodeTable& table, const CodeOptions& options, std::span<const std::string> texts, Output& out);

// A pattern of `find`: 1 to 5 places, each a digit or '?', a '.' allowed
// before the fifth; its places, or std::nullopt where it is none.
std::optional<std::string> PatternPlaces(std::string_view pattern);

// `find`: each row whose code matches one of `patterns` (PatternPlaces'),
// in the table's order; `chars`: the characters alone, on one line. 1 when
// none matches.
int Find(const CodeTable& table, bool chars, std::span<const std::string> patterns, Output& out);

}  // namespace cli
