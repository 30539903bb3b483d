// SPDX-License-Identifier: MIT
#include <algorithm>

#include "cli/Commands.h"
#include "platform/system/CodePage.h"

namespace cli {

// Each pattern's strongest result for a row is kept in `match` by the filter, with the patterns
// compared by the order of the Match enumerators. A row is shown only when one pattern matches at
// all.
int Find(const lookup::CodeTable& table, const Options& options,
         std::span<const lookup::CodePattern> patterns, Output& out) {
    using Match = lookup::CodePattern::Match;
    bool found = false;
    std::string line;
    // each row's match, made once
    Match match = Match::None;
    const auto matches = [&](std::string_view value) {
        match = Match::None;
        for (const auto& pattern : patterns) match = std::max(match, pattern.Of(value));
        return match != Match::None;
    };
    table.ForEachRow(matches, [&](std::string_view key, std::string_view value) {
        found = true;
        const std::string character = platform::Cp936ToUtf8Replacing(key);
        if (options.chars) return out.Add(character);
        line.clear();
        // `match` is worked out again here: before the table is indexed, ForEachRow runs the
        // filter over every row before it visits any, so `match` would otherwise hold a later
        // row's result.
        AppendLine(line, character, ShownCodes(value, options), options,
                   matches(value) && match == Match::FourKnown);
        out.Add(line);
    });
    // With --chars the characters are added with no line breaks between them, so one break ends
    // the line, and only when some row was found.
    if (options.chars && found) out.Add("\n");
    return found ? 0 : 1;
}

}  // namespace cli
