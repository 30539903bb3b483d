// SPDX-License-Identifier: MIT
#include <algorithm>

#include "cli/Commands.h"
#include "platform/system/CodePage.h"

namespace cli {

int Find(const lookup::CodeTable& table, const Options& options,
         std::span<const lookup::CodePattern> patterns, Output& out) {
    using Match = lookup::CodePattern::Match;
    bool found = false;
    std::string line;
    table.ForEachRow([&](std::string_view key, std::string_view value) {
        Match best = Match::None;
        for (const auto& pattern : patterns) best = std::max(best, pattern.Of(value));
        if (best == Match::None) return;
        found = true;
        const std::string character = platform::Cp936ToUtf8Replacing(key);
        if (options.chars) return out.Add(character);
        line.clear();
        AppendLine(line, character, ShownCodes(value, options), options, best == Match::FourKnown);
        out.Add(line);
    });
    if (options.chars && found) out.Add("\n");
    return found ? 0 : 1;
}

}  // namespace cli
