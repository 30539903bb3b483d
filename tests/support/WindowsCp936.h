// SPDX-License-Identifier: MIT
// What Windows' code page 936 maps beyond GBK's characters, as Wine's
// converter shows it, written down for the tests that compare the
// conversions with other mappings.
#pragma once

#include <map>
#include <string>

namespace testing_support {

// The UTF-8 form of a character of the basic multilingual plane.
inline std::string Utf8Of(char32_t c) {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    if (c < 0x800) return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

// Code page 936 codes and the characters that Windows gives them.
using CodeMap = std::map<std::string, char32_t>;

// GBK's user-defined areas, which Windows gives the private use characters
// U+E000 to U+E765 (and the conversions do so on every platform): AAA1 to
// AFFE, F8A1 to FEFE, A140 to A7A0 (7F left out), row by row.
inline CodeMap UserDefinedCodes() {
    CodeMap codes;
    char32_t next = 0xE000;
    const auto area = [&](unsigned firstLead, unsigned lastLead, unsigned firstTrail, unsigned lastTrail) {
        for (unsigned lead = firstLead; lead <= lastLead; ++lead)
            for (unsigned trail = firstTrail; trail <= lastTrail; ++trail)
                if (trail != 0x7F) codes[{static_cast<char>(lead), static_cast<char>(trail)}] = next++;
    };
    area(0xAA, 0xAF, 0xA1, 0xFE);
    area(0xF8, 0xFE, 0xA1, 0xFE);
    area(0xA1, 0xA7, 0x40, 0xA0);
    return codes;
}

// The other codes that GBK leaves unassigned, which Windows gives the
// private use characters U+E766 to U+E864 in code order (these runs, 7F left
// out) and glibc leaves out; the conversion on Linux keeps glibc's way.
inline CodeMap UnassignedCodes() {
    struct Run {
        unsigned first, last;
    };
    constexpr Run runs[] = {
        {0xA2AB, 0xA2B0}, {0xA2E3, 0xA2E4}, {0xA2EF, 0xA2F0}, {0xA2FD, 0xA2FE}, {0xA4F4, 0xA4FE},
        {0xA5F7, 0xA5FE}, {0xA6B9, 0xA6C0}, {0xA6D9, 0xA6DF}, {0xA6EC, 0xA6ED}, {0xA6F3, 0xA6F3},
        {0xA6F6, 0xA6FE}, {0xA7C2, 0xA7D0}, {0xA7F2, 0xA7FE}, {0xA896, 0xA8A0}, {0xA8BC, 0xA8BC},
        {0xA8BF, 0xA8BF}, {0xA8C1, 0xA8C4}, {0xA8EA, 0xA8FE}, {0xA958, 0xA958}, {0xA95B, 0xA95B},
        {0xA95D, 0xA95F}, {0xA989, 0xA995}, {0xA997, 0xA9A3}, {0xA9F0, 0xA9FE}, {0xD7FA, 0xD7FE},
        {0xFE50, 0xFEA0},
    };
    CodeMap codes;
    char32_t next = 0xE766;
    for (const Run& run : runs)
        for (unsigned code = run.first; code <= run.last; ++code)
            if ((code & 0xFF) != 0x7F)
                codes[{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}] = next++;
    return codes;
}

// Windows writes U+F8F5 as the single byte FF, which it reads as no
// character; glibc has no form for it.
constexpr char32_t kWrittenAsFF = 0xF8F5;

}  // namespace testing_support
