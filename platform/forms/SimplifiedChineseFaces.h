// SPDX-License-Identifier: MIT
// The faces that draw Chinese characters in their Simplified Chinese forms,
// in the order both sides try them: Windows' own Chinese faces, then those
// Linux systems (and Wine there) have. A form font names a Windows face such
// as "MS Sans Serif" that has no Chinese glyphs (and is missing altogether on
// most other systems); left to the system, a character would be drawn by
// whatever CJK face comes first, often a Japanese or Traditional one whose
// glyph shapes differ, and the four corners are read off those shapes.
#pragma once

#include <array>
#include <string_view>

namespace forms {

inline constexpr std::array<std::string_view, 10> kSimplifiedChineseFaces = {
    "Microsoft YaHei UI",
    "Microsoft YaHei",
    "SimSun",
    "NSimSun",
    "Noto Sans CJK SC",
    "Source Han Sans SC",
    "Source Han Sans CN",
    "WenQuanYi Micro Hei",
    "WenQuanYi Zen Hei",
    "Noto Serif CJK SC",
};

}  // namespace forms
