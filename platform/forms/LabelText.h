// SPDX-License-Identifier: MIT
// What a label draws of its caption, the same on every side, as Windows'
// DrawText draws a caption with access keys (no word breaks):
//
// - A CR, an LF or a CR LF pair ends a line.
// - "&" is not drawn: it marks the character after it as the access key,
//   which is underlined. Of several marks, the last one counts.
// - "&&" draws one "&" and marks nothing.
// - A "&" right before a line break is not drawn and marks nothing; a "&"
//   that ends the caption is drawn.
// - A surrogate pair is one character: a mark before it underlines both its
//   units.
//
// Both sides paint their labels from it, in the character type of their
// toolkit (wchar_t on Windows, char16_t for Qt).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

template <class Char>
struct LabelText {
    static constexpr std::size_t npos = std::basic_string<Char>::npos;
    std::vector<std::basic_string<Char>> lines;  // without their line breaks
    std::size_t keyLine = npos;                  // where the access key is:
    std::size_t keyColumn = npos;                // its line and its place there,
    std::size_t keyLength = 0;                   // and its units: 2 for a surrogate pair
};

// The lines of `caption` as drawn, and its access key (npos where it has
// none). An empty caption is one empty line.
template <class Char>
LabelText<Char> LabelTextOf(std::basic_string_view<Char> caption) {
    const auto isBreak = [](Char c) { return c == Char('\r') || c == Char('\n'); };
    LabelText<Char> text;
    text.lines.emplace_back();
    for (std::size_t i = 0; i < caption.size(); ++i) {
        Char c = caption[i];
        // a line break: CR LF is one
        if (isBreak(c)) {
            if (c == Char('\r') && i + 1 < caption.size() && caption[i + 1] == Char('\n')) ++i;
            text.lines.emplace_back();
            continue;
        }
        // a mark, with a character after it
        if (c == Char('&') && i + 1 < caption.size()) {
            if (isBreak(caption[i + 1])) continue;
            c = caption[++i];
            if (c != Char('&')) {
                text.keyLine = text.lines.size() - 1;
                text.keyColumn = text.lines.back().size();
                const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < caption.size() &&
                                  caption[i + 1] >= 0xDC00 && caption[i + 1] < 0xE000;
                text.keyLength = pair ? 2 : 1;
            }
        }
        text.lines.back() += c;
    }
    return text;
}

}  // namespace forms
