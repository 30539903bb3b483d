// SPDX-License-Identifier: MIT
#include "platform/system/Gb18030.h"

#include <algorithm>
#include <cstdint>

#include "platform/system/Gb18030Tables.h"

namespace platform {

namespace {

// GB 18030's four-byte codes, counted from 81 30 81 30: the basic
// multilingual plane's from 0 (gb18030::kFourByte), the other planes' in
// code point order from 90 30 81 30.
constexpr std::uint32_t kPlanesIndex = 189000;

// Bytes 1 and 3 run over 126 values from 81 and bytes 2 and 4 over 10 from 30, so the four read as
// one mixed-radix number: 90 30 81 30 gives ((15*10+0)*126+0)*10+0 = 189000, which is
// kPlanesIndex.
std::uint32_t FourByteIndex(std::string_view b) {
    const auto at = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])); };
    return (((at(0) - 0x81) * 10 + (at(1) - 0x30)) * 126 + (at(2) - 0x81)) * 10 + (at(3) - 0x30);
}

// The inverse of FourByteIndex: 12600 and 1260 are the counts under one first byte and one second
// byte, so 189000 gives 90 30 81 30.
std::string FourBytes(std::uint32_t index) {
    return {static_cast<char>(0x81 + index / 12600), static_cast<char>(0x30 + index / 1260 % 10),
            static_cast<char>(0x81 + index / 10 % 126), static_cast<char>(0x30 + index % 10)};
}

}  // namespace

// Empty where GB 18030 has no bytes for `c`, which ToCp936 reads as a character with no bytes;
// lower_bound needs kTwoByte sorted by character.
std::string Gb18030Bytes(char32_t c) {
    using namespace gb18030;
    // Two bytes first: a character that GB 18030-2005 wrote in four and the
    // 2022 edition in two is in both tables.
    const auto two = std::lower_bound(std::begin(kTwoByte), std::end(kTwoByte), c,
                                      [](const TwoByte& t, char32_t x) { return t.character < x; });
    if (two != std::end(kTwoByte) && two->character == c)
        return {static_cast<char>(two->code >> 8), static_cast<char>(two->code & 0xFF)};
    // Outside the basic plane the bytes are computed: U+10000 is index 189000, 90 30 81 30.
    if (c >= 0x10000) return c <= 0x10FFFF ? FourBytes(kPlanesIndex + (c - 0x10000)) : "";
    const auto run = std::upper_bound(std::begin(kFourByte), std::end(kFourByte), c,
                                      [](char32_t x, const FourByteRun& r) { return x < r.first; });
    // The run found is the last whose first is at or below `c`; past its last, `c` falls in a gap
    // between runs.
    if (run == std::begin(kFourByte) || c > std::prev(run)->last) return {};
    return FourBytes(std::prev(run)->index + (c - std::prev(run)->first));
}

// 0 stands for no character, as Gb18030ToUtf8 reads it; kTwoByte is sorted by character, so a code
// is sought one entry at a time.
char32_t Gb18030Character(std::string_view code) {
    using namespace gb18030;
    if (code.size() == 2) {
        const auto bytes = static_cast<std::uint16_t>(static_cast<unsigned char>(code[0]) << 8 |
                                                      static_cast<unsigned char>(code[1]));
        for (const TwoByte& two : kTwoByte)
            if (two.code == bytes) return two.character;
        return 0;
    }
    if (code.size() != 4) return 0;
    const std::uint32_t index = FourByteIndex(code);
    if (index >= kPlanesIndex) return index - kPlanesIndex <= 0xFFFFF ? 0x10000 + (index - kPlanesIndex) : 0;
    for (const FourByteRun& run : kFourByte)
        if (index >= run.index && index <= run.index + (run.last - run.first))
            return run.first + (index - run.index);
    return 0;
}

}  // namespace platform
