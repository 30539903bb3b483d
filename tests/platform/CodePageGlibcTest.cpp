// SPDX-License-Identifier: MIT
// Every character of Unicode and every byte sequence of GB 18030 through the
// conversions, against glibc's own GB 18030 converter (GB 18030-2022, as
// this Debian's iconv and gedit write it), one at a time, with the places
// where they differ on purpose listed once.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "platform/system/CodePage.h"
#include "support/HexBytes.h"

namespace {

// One character's conversion by glibc; std::nullopt where glibc has none.
class Glibc {
public:
    Glibc(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Glibc() { iconv_close(cd_); }
    Glibc(const Glibc&) = delete;
    Glibc& operator=(const Glibc&) = delete;
    std::optional<std::string> operator()(const std::string& one) const {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char* in = const_cast<char*>(one.data());
        char* to = out;
        std::size_t inLeft = one.size(), outLeft = sizeof out;
        if (iconv(cd_, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
        return std::string(out, to);
    }

private:
    iconv_t cd_;
};

std::string Utf8(char32_t c) {
    std::string utf8;
    platform::AppendUtf8(utf8, c);
    return utf8;
}

// Where the conversions differ from glibc's GB 18030 on purpose: UTF-8 to
// the bytes the conversions give instead of glibc's, and bytes to the UTF-8
// they read instead (std::nullopt: none).
struct Differences {
    std::map<std::string, std::optional<std::string>> written, read;
};

Differences Intended(const Glibc& toGb18030) {
    Differences differences;
    // The euro sign is code page 936's 80; GB 18030's A2E3 is no character.
    differences.written[Utf8(0x20AC)] = "\x80";
    differences.read["\x80"] = Utf8(0x20AC);
    differences.read["\xA2\xE3"] = std::nullopt;
    // Private use characters that GB 18030 gives codes code page 936 leaves
    // unassigned (A2AB on): glibc's code page 936 has none of them, and
    // neither do the conversions, on Linux.
    for (char32_t c = 0xE766; c <= 0xE864; ++c)
        if (const auto bytes = toGb18030(Utf8(c)); bytes && bytes->size() == 2) {
            differences.written[Utf8(c)] = std::nullopt;
            differences.read[*bytes] = std::nullopt;
        }
    // GB 18030-2005's four bytes of the characters that the 2022 edition
    // moved into two (Python's gb18030 codec and older Windows write them):
    // read as those characters too.
    for (int i = 0; i < 8; ++i)
        differences.read[{'\x82', '\x35', char(0x90 + (7 + i) / 10), char(0x30 + (7 + i) % 10)}] =
            Utf8(0x9FB4 + i);
    for (int i = 0; i < 10; ++i)
        differences.read[{'\x84', '\x31', char(0x82 + (6 + i) / 10), char(0x30 + (6 + i) % 10)}] =
            Utf8(0xFE10 + i);
    return differences;
}

std::string Show(const std::optional<std::string>& bytes) {
    return bytes ? "[" + testing_support::Hex(*bytes) + "]" : "none";
}

TEST(CodePageGlibc, WritesEveryCharacterAsGlibcDoes) {
    const Glibc toGb18030("GB18030", "UTF-8");
    const Differences intended = Intended(toGb18030);
    int characters = 0, wrong = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        ++characters;
        const std::string utf8 = Utf8(c);
        const auto it = intended.written.find(utf8);
        const auto expected = it != intended.written.end() ? it->second : toGb18030(utf8);
        if (const auto got = platform::Utf8ToCp936(utf8); got != expected && ++wrong <= 20) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
            ADD_FAILURE() << name << ": " << Show(got) << ", not " << Show(expected);
        }
    }
    EXPECT_EQ(characters, 1112064);
    EXPECT_EQ(wrong, 0);
}

TEST(CodePageGlibc, ReadsEveryByteSequenceAsGlibcDoes) {
    const Glibc fromGb18030("UTF-8", "GB18030");
    const Differences intended = Intended(Glibc("GB18030", "UTF-8"));
    int sequences = 0, wrong = 0;
    const auto check = [&](const std::string& bytes) {
        ++sequences;
        const auto it = intended.read.find(bytes);
        const auto expected = it != intended.read.end() ? it->second : fromGb18030(bytes);
        if (const auto got = platform::Cp936ToUtf8(bytes); got != expected && ++wrong <= 20)
            ADD_FAILURE() << testing_support::Hex(bytes) << ": " << Show(got) << ", not " << Show(expected);
    };
    for (int b = 0; b < 0x100; ++b) check(std::string(1, char(b)));
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F) check({char(lead), char(trail)});
    for (int first = 0x81; first <= 0xFE; ++first)
        for (int second = 0x30; second <= 0x39; ++second)
            for (int third = 0x81; third <= 0xFE; ++third)
                for (int fourth = 0x30; fourth <= 0x39; ++fourth)
                    check({char(first), char(second), char(third), char(fourth)});
    EXPECT_EQ(sequences, 1611796);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
