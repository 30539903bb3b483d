// SPDX-License-Identifier: MIT
// The whole of code page 936 through this platform's conversions, both ways:
// every single byte and every lead and trail byte pair to UTF-8, and every
// character of Unicode's basic multilingual plane to code page 936, against
// Windows' own mapping. That mapping is kept as a digest, a hash of each
// block of codes (cp936_windows_digest.txt), made from Wine's converter by
// this test's Windows build; a block that differs is named, and the digest
// of what this platform gives is written beside the test program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/system/CodePage.h"

namespace {

// FNV-1a, 32 bits: a block's results, each with its length before it.
class Hash {
public:
    void Add(const std::optional<std::string>& result) {
        if (!result) {
            Byte(0xFF);  // no result: longer than any result is
            return;
        }
        Byte(static_cast<unsigned char>(result->size()));
        for (char c : *result) Byte(static_cast<unsigned char>(c));
    }
    std::uint32_t Value() const { return value_; }

private:
    void Byte(unsigned char b) { value_ = (value_ ^ b) * 16777619u; }
    std::uint32_t value_ = 2166136261u;
};

std::string Utf8(char32_t c) {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    if (c < 0x800) return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

#ifndef _WIN32
// Where Windows maps what glibc's CP936 does not, and the conversion keeps
// glibc's way (only GBK's user-defined areas are Windows' there): Windows
// gives the other codes that GBK leaves unassigned the private use characters
// U+E766 to U+E864, in code order (these runs, 7F left out), and writes
// U+F8F5 as the single byte FF, which it reads as no character.
struct Run {
    unsigned first, last;
};
constexpr Run kUnassigned[] = {
    {0xA2AB, 0xA2B0}, {0xA2E3, 0xA2E4}, {0xA2EF, 0xA2F0}, {0xA2FD, 0xA2FE}, {0xA4F4, 0xA4FE},
    {0xA5F7, 0xA5FE}, {0xA6B9, 0xA6C0}, {0xA6D9, 0xA6DF}, {0xA6EC, 0xA6ED}, {0xA6F3, 0xA6F3},
    {0xA6F6, 0xA6FE}, {0xA7C2, 0xA7D0}, {0xA7F2, 0xA7FE}, {0xA896, 0xA8A0}, {0xA8BC, 0xA8BC},
    {0xA8BF, 0xA8BF}, {0xA8C1, 0xA8C4}, {0xA8EA, 0xA8FE}, {0xA958, 0xA958}, {0xA95B, 0xA95B},
    {0xA95D, 0xA95F}, {0xA989, 0xA995}, {0xA997, 0xA9A3}, {0xA9F0, 0xA9FE}, {0xD7FA, 0xD7FE},
    {0xFE50, 0xFEA0},
};

// Windows' results where they differ from this platform's: code page 936
// codes to UTF-8, and characters to code page 936.
struct Differences {
    std::map<std::string, std::string> decoded;
    std::map<char32_t, std::string> encoded;
};

Differences KnownDifferences() {
    Differences known;
    char32_t next = 0xE766;
    for (const Run& run : kUnassigned) {
        for (unsigned code = run.first; code <= run.last; ++code) {
            if ((code & 0xFF) == 0x7F) continue;
            const std::string bytes = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            known.decoded[bytes] = Utf8(next);
            known.encoded[next++] = bytes;
        }
    }
    known.encoded[0xF8F5] = "\xFF";
    return known;
}
#endif

// The digest of this platform's mapping, in the layout of the file:
// "decode XX HASH" for the codes whose lead byte is XX (00: the single
// bytes), "encode XX HASH" for the characters U+XX00 to U+XXFF.
std::string Digest(std::string* known) {
#ifndef _WIN32
    const Differences differences = KnownDifferences();
#endif
    // This platform's result, and (where the platforms differ) Windows' in
    // its place, with a word in `known` if it is not what the list says.
    const auto decoded = [&](const std::string& bytes) {
        std::optional<std::string> result = platform::Cp936ToUtf8(bytes);
#ifndef _WIN32
        if (const auto it = differences.decoded.find(bytes); it != differences.decoded.end()) {
            if (result)
                *known += "code " + std::to_string(static_cast<unsigned char>(bytes[0])) + " " +
                          std::to_string(static_cast<unsigned char>(bytes[1])) + " is a character now\n";
            result = it->second;
        }
#endif
        return result;
    };
    const auto encoded = [&](char32_t c) {
        std::optional<std::string> result = platform::Utf8ToCp936(Utf8(c));
#ifndef _WIN32
        if (const auto it = differences.encoded.find(c); it != differences.encoded.end()) {
            if (result) *known += "U+" + std::to_string(c) + " has a code now\n";
            result = it->second;
        }
#endif
        return result;
    };
    (void)known;

    std::ostringstream digest;
    char line[32];
    Hash singles;
    for (unsigned b = 0; b < 0x100; ++b) singles.Add(decoded(std::string(1, static_cast<char>(b))));
    std::snprintf(line, sizeof line, "decode 00 %08X\n", static_cast<unsigned>(singles.Value()));
    digest << line;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        Hash row;
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            row.Add(decoded({static_cast<char>(lead), static_cast<char>(trail)}));
        }
        std::snprintf(line, sizeof line, "decode %02X %08X\n", lead, static_cast<unsigned>(row.Value()));
        digest << line;
    }
    for (unsigned high = 0; high < 0x100; ++high) {
        if (high >= 0xD8 && high <= 0xDF) continue;  // surrogates are no characters
        Hash block;
        for (unsigned low = 0; low < 0x100; ++low) {
            const char32_t c = (high << 8) | low;
            if (c != 0) block.Add(encoded(c));
        }
        std::snprintf(line, sizeof line, "encode %02X %08X\n", high, static_cast<unsigned>(block.Value()));
        digest << line;
    }
    return digest.str();
}

TEST(CodePageMap, IsWindowsOwnOverTheWholePlane) {
    std::ifstream file(QUORVANE_CP936_DIGEST, std::ios::binary);
    ASSERT_TRUE(file) << QUORVANE_CP936_DIGEST;
    std::map<std::string, std::string> windows;  // "decode XX" to its hash
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        windows[line.substr(0, 9)] = line.substr(10, 8);
    }
    std::string known;
    const std::string digest = Digest(&known);
    EXPECT_EQ(known, "") << "the list of where the platforms differ is out of date";
    std::istringstream lines(digest);
    std::string differing;
    std::size_t blocks = 0;
    for (std::string line; std::getline(lines, line); ++blocks) {
        const auto it = windows.find(line.substr(0, 9));
        if (it == windows.end() || it->second != line.substr(10, 8))
            differing += " [" + line.substr(0, 9) + "]";
    }
    EXPECT_EQ(blocks, windows.size());
    if (!differing.empty()) {
        std::ofstream("cp936_digest.txt", std::ios::binary) << digest;
        ADD_FAILURE() << "blocks that map otherwise than on Windows:" << differing
                      << "; this platform's digest is in cp936_digest.txt";
    }
}

}  // namespace
