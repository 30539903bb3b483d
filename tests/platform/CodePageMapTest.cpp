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
#include "platform/system/CodePageSystem.h"
#include "support/WindowsCp936.h"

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

#ifndef _WIN32
// Windows' results where they differ from this platform's (what glibc leaves
// out, support/WindowsCp936.h): code page 936 codes to UTF-8, and characters
// to code page 936.
struct Differences {
    std::map<std::string, std::string> decoded;
    std::map<char32_t, std::string> encoded;
};

Differences KnownDifferences() {
    Differences known;
    for (const auto& [bytes, c] : testing_support::UnassignedCodes()) {
        known.decoded[bytes] = testing_support::Utf8Of(c);
        known.encoded[c] = bytes;
    }
    known.encoded[testing_support::kWrittenAsFF] = "\xFF";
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
        std::optional<std::string> result = platform::SystemCp936ToUtf8(bytes);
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
        std::optional<std::string> result = platform::SystemUtf8ToCp936(testing_support::Utf8Of(c));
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
