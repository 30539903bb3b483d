// SPDX-License-Identifier: MIT
#include "platform/system/Utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using platform::Utf16Order;

// DecodeUtf8 reads only the first character of the text; "a\xE5" decodes to 'a' with length 1
// without looking at the bad byte after it.
TEST(Utf, DecodeUtf8) {
    const struct {
        const char* name;
        std::string text;
        // 0 both for U+0000 and for no character.
        char32_t code;
        // Bytes the first character takes; 0 means nothing decoded, which is the only way to tell
        // a failure from a nul.
        std::size_t length;
    } cases[] = {
        {"empty", "", 0, 0},
        {"ascii", "a\xE5", 'a', 1},
        {"a nul byte", "\0x"s, 0, 1},
        {"two bytes", "\xC3\xA9", 0xE9, 2},
        {"a character of chinese text", "\xE5\xAD\x97!", 0x5B57, 3},
        {"the last of the basic plane", "\xEF\xBF\xBF", 0xFFFF, 3},
        {"four bytes", "\xF0\xA0\xB3\x90", 0x20CD0, 4},
        {"the last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"a stray continuation byte", "\x80", 0, 0},
        {"an overlong two-byte form", "\xC1\xBF", 0, 0},
        {"an overlong three-byte form", "\xE0\x9F\xBF", 0, 0},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", 0, 0},
        {"a surrogate", "\xED\xA0\x80", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"a lead byte past F4", "\xF5\x80\x80\x80", 0, 0},
        {"cut short", "\xE5\xAD", 0, 0},
        {"a continuation byte missing", "\xE5\xADx", 0, 0},
        {"four bytes cut short", "\xF0\xA0\xB3", 0, 0},
    };
    for (const auto& c : cases) {
        const platform::Utf8Char got = platform::DecodeUtf8(c.text);
        // Length is checked as well as code, because code 0 with length 1 is the nul-byte row and
        // code 0 with length 0 is a failure.
        EXPECT_EQ(got.length, c.length) << c.name;
        EXPECT_EQ(got.code, c.code) << c.name;
    }
}

// Every code point written and read back; the inline short way agrees with
// the long one on every three-byte sequence it could take.
TEST(Utf, EveryCodePointRoundTrips) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates are skipped because DecodeUtf8 rejects them (the "a surrogate" row), so they
        // cannot round-trip.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string utf8;
        platform::AppendUtf8(utf8, c);
        const platform::Utf8Char got = platform::DecodeUtf8(utf8);
        // ASSERT rather than EXPECT stops at the first bad code point instead of reporting up to
        // about 1.1 million failures.
        ASSERT_EQ(got.length, utf8.size()) << std::hex << unsigned(c);
        ASSERT_EQ(got.code, c) << std::hex << unsigned(c);
    }
    // 16 leads times 256 second bytes times 5 third bytes make 20480 sequences. The third bytes
    // sit at both edges of the continuation range 0x80 to 0xBF and just outside it.
    for (unsigned lead = 0xE0; lead <= 0xEF; ++lead)
        for (unsigned second = 0; second < 0x100; ++second)
            for (const unsigned third : {0x00u, 0x7Fu, 0x80u, 0xBFu, 0xC0u}) {
                // char(...) keeps the byte's bit pattern even where char is signed.
                const std::string text = {char(lead), char(second), char(third)};
                // DecodeUtf8 and DecodeUtf8Other must agree on length and code, failures included.
                const platform::Utf8Char fast = platform::DecodeUtf8(text),
                                         slow = platform::DecodeUtf8Other(text);
                ASSERT_EQ(fast.length, slow.length) << std::hex << lead << ' ' << second << ' ' << third;
                ASSERT_EQ(fast.code, slow.code) << std::hex << lead << ' ' << second << ' ' << third;
            }
}

TEST(Utf, Utf16ToUtf8) {
    // Input is UTF-16 held as bytes: little-endian "W[" is 0x5B57 ('W' 0x57 low, '[' 0x5B high),
    // which is E5 AD 97 in UTF-8.
    EXPECT_EQ(platform::Utf16ToUtf8Replacing("W[a\0"s, Utf16Order::LittleEndian),
              "\xE5\xAD\x97"
              "a");
    // The same units big-endian: "[W" is again 0x5B57.
    EXPECT_EQ(platform::Utf16ToUtf8Replacing("[W\0a"s, Utf16Order::BigEndian),
              "\xE5\xAD\x97"
              "a");
    // a surrogate pair, then an unpaired high and an unpaired low surrogate
    EXPECT_EQ(platform::Utf16ToUtf8Replacing("\xD8\x3D\xDE\x00\xD8\x00\x00x\xDC\x00"s, Utf16Order::BigEndian),
              "\xF0\x9F\x98\x80\xEF\xBF\xBDx\xEF\xBF\xBD");
    // An odd trailing byte is dropped, not replaced.
    EXPECT_EQ(platform::Utf16ToUtf8Replacing("a\0b"s, Utf16Order::LittleEndian), "a");
    // 0x00E9 needs two bytes, C3 A9.
    EXPECT_EQ(platform::Utf16ToUtf8Replacing("\xE9\x00"s, Utf16Order::LittleEndian), "\xC3\xA9");
}

// A block of a stream stops before what is no character, and before a
// character the next block may finish.
TEST(Utf, Utf16PrefixStopsWhereTheCharactersDo) {
    // Utf16ToUtf8Prefix converts only whole characters and stops early rather than replacing.
    // Bytes from taken onward are left unconverted.
    const struct {
        const char* name;
        std::string bytes;
        std::string utf8;
        // Input bytes consumed; every row stops on a code-unit boundary.
        std::size_t taken;
    } cases[] = {
        {"whole", "W[!\0"s, "\xE5\xAD\x97!", 4},
        {"an odd last byte", "a\0b"s, "a", 2},
        {"a surrogate pair", "=\xD8\0\xDE"s, "\xF0\x9F\x98\x80", 4},
        {"a high surrogate last", "a\0=\xD8"s, "a", 2},
        {"a high surrogate and its pair cut short", "a\0=\xD8\0"s, "a", 2},
        {"a high surrogate unpaired", "a\0=\xD8x\0"s, "a", 2},
        {"a low surrogate alone", "a\0\0\xDEx\0"s, "a", 2},
    };
    for (const auto& c : cases) {
        const auto prefix = platform::Utf16ToUtf8Prefix(c.bytes, Utf16Order::LittleEndian);
        EXPECT_EQ(prefix.utf8, c.utf8) << c.name;
        EXPECT_EQ(prefix.taken, c.taken) << c.name;
    }
    // Big-endian "\xD8=" is 0xD83D and "\xDE\0" is 0xDE00, a pair giving ((0x3D << 10) + 0x200) +
    // 0x10000 = U+1F600. "\0a" adds 'a', so all 6 bytes are taken.
    const auto big = platform::Utf16ToUtf8Prefix("\xD8=\xDE\0\0a"s, Utf16Order::BigEndian);
    EXPECT_EQ(big.utf8,
              "\xF0\x9F\x98\x80"
              "a");
    EXPECT_EQ(big.taken, 6u);
}

#ifdef _WIN32
// Only on Windows; there a byte that is no UTF-8 (0xFF) and a lone high surrogate (0xD840) each
// become U+FFFD.
TEST(Utf, WideAndUtf8) {
    EXPECT_EQ(platform::WideFromUtf8(""), L"");
    EXPECT_EQ(platform::WideFromUtf8("a\xE5\xAD\x97\xF0\xA0\xB3\x90"), L"a\u5B57\U00020CD0");
    EXPECT_EQ(platform::WideFromUtf8("a\xFF"
                                     "b"),
              L"a\uFFFDb");
    EXPECT_EQ(platform::Utf8FromWide(L""), "");
    EXPECT_EQ(platform::Utf8FromWide(L"a\u5B57\U00020CD0"), "a\xE5\xAD\x97\xF0\xA0\xB3\x90");
    EXPECT_EQ(platform::Utf8FromWide(std::wstring{L'a', wchar_t(0xD840), L'b'}),
              "a\xEF\xBF\xBD"
              "b");
}
#endif

}  // namespace
