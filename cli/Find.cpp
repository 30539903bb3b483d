// SPDX-License-Identifier: MIT
#include <algorithm>

#include "cli/Commands.h"
#include "platform/system/CodePage.h"

namespace cli {

std::optional<std::string> PatternPlaces(std::string_view pattern) {
    const auto place = [](char c) { return (c >= '0' && c <= '9') || c == '?'; };
    // one point, only before the fifth place: 4744.7
    std::string places(pattern);
    if (places.size() == 6 && places[4] == '.') places.erase(4, 1);
    if (places.empty() || places.size() > 5 || !std::all_of(places.begin(), places.end(), place))
        return std::nullopt;
    return places;
}

namespace {

// A code shorter than its table value matches as a prefix of it.
bool Matches(std::string_view places, std::string_view code) {
    const std::string codePlaces = Places(code);
    return places.size() <= codePlaces.size() &&
           std::equal(places.begin(), places.end(), codePlaces.begin(),
                      [](char p, char c) { return p == '?' || p == c; });
}

}  // namespace

int Find(const CodeTable& table, bool chars, std::span<const std::string> patterns, Output& out) {
    bool found = false;
    for (const auto& row : table.Rows()) {
        const auto codes = Codes(row.value);
        if (!std::any_of(patterns.begin(), patterns.end(), [&](const std::string& places) {
                return std::any_of(codes.begin(), codes.end(),
                                   [&](std::string_view code) { return Matches(places, code); });
            }))
            continue;
        found = true;
        out.Add(platform::Cp936ToUtf8Replacing(row.key));
        if (chars) continue;
        out.Add("\t");
        out.Add(platform::Cp936ToUtf8Replacing(row.value));
        out.Add("\n");
    }
    if (chars && found) out.Add("\n");
    return found ? 0 : 1;
}

}  // namespace cli
