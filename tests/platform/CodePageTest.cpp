// SPDX-License-Identifier: MIT
#include "platform/system/CodePage.h"
#include "platform/system/CodePageSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/WindowsCp936.h"

namespace {

const std::optional<std::string> kFails;

struct Conversion {
    const char* name;
    std::string in;
    std::optional<std::string> out;
};

TEST(CodePage, Utf8ToCp936) {
    const Conversion cases[] = {
        {"empty", "", ""},
        {"ascii stays", "Az09 =[]", "Az09 =[]"},
        {"a common character", "\xE5\xAD\x97", "\xD7\xD6"},
        {"a trail byte that looks like ascii", "\xE9\x95\xB7", "\xE9\x4C"},  // 長
        {"full-width colon", "\xEF\xBC\x9A", "\xA3\xBA"},
        {"an emoji takes gb 18030's bytes", "\xF0\x9F\x98\x80", "\x94\x39\xFC\x36"},
        {"so does extension b", "\xF0\xA0\x80\x80", "\x95\x32\x82\x36"},
        {"a lone surrogate has none", "\xED\xA0\x80", kFails},
        {"cut utf-8", "\xE5\xAD", kFails},
        {"a lone continuation byte", "a\x80", kFails},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::Utf8ToCp936(c.in), c.out) << c.name;
}

TEST(CodePage, Cp936ToUtf8) {
    const Conversion cases[] = {
        {"empty", "", ""},
        {"two characters", "\xD7\xD6\xBA\xC3", "\xE5\xAD\x97\xE5\xA5\xBD"},
        {"a trail byte ']'", "\x81\x5D", "\xE4\xB9\x9A"},
        {"a lone lead byte at the end", "a\xD7", kFails},
        {"a lead byte before a blank", "\xD7 ", kFails},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::Cp936ToUtf8(c.in), c.out) << c.name;
}

TEST(CodePage, ReplacingConversionsReplaceEachBadCharacterAlone) {
    EXPECT_EQ(platform::Cp936ToUtf8Replacing("a\xD7"), "a\xEF\xBF\xBD");
    EXPECT_EQ(platform::Cp936ToUtf8Replacing("\xD7 \xD7\xD6"), "\xEF\xBF\xBD \xE5\xAD\x97");
    EXPECT_EQ(platform::Utf8ToCp936Replacing("a\xF0\x9F\x98\x80"
                                             "b\xE5\xAD\x97\xED\xA0\x80"),
              "a\x94\x39\xFC\x36"
              "b\xD7\xD6???");
    EXPECT_EQ(platform::Utf8ToCp936Replacing("\xC3x\xE5\xAD"), "?x??");
    // A tag character (U+E003F) has no form in code page 936: it takes GB
    // 18030's bytes, it is not dropped.
    EXPECT_EQ(platform::Utf8ToCp936("\xE5\xAD\x97\xF3\xA0\x80\xBF"), "\xD7\xD6\xD3\x36\x9C\x31");
    EXPECT_EQ(platform::SystemUtf8ToCp936("\xE5\xAD\x97\xF3\xA0\x80\xBF"), std::nullopt);
    // Overlong forms, surrogates and code points past U+10FFFF are invalid
    // UTF-8 byte by byte, whatever their shape.
    EXPECT_EQ(platform::Utf8ToCp936Replacing("\xC0\x80"
                                             "a\xED\xA0\x80"
                                             "b\xF4\x90\x80\x80"),
              "??a???b????");
    // A lead and a trail byte that make no character lose only the lead: the
    // trail byte starts a character of its own.
    EXPECT_EQ(platform::Cp936ToUtf8Replacing("\x81\x7F"
                                             "b"),
              "\xEF\xBF\xBD\x7F"
              "b");
    // A user-defined character is one, on every platform, as on Windows: it
    // does not take the next byte with it.
    EXPECT_EQ(platform::Cp936ToUtf8Replacing("\xA1\x41"
                                             "b"),
              "\xEE\x93\x87"
              "b");  // U+E4C7
}

// A character, in code page 936's bytes and in UTF-8.
struct Code {
    const char* name;
    std::string cp936;
    std::string utf8;
};

// Code page 936's user-defined areas, as Windows maps them: to Unicode's
// private use area from U+E000 on, area by area, row by row.
TEST(CodePage, UserDefinedCharactersAreWindowsPrivateUseCharacters) {
    const Code cases[] = {
        {"the first of AAA1 to AFFE", "\xAA\xA1", "\xEE\x80\x80"},                           // U+E000
        {"a row's last", "\xAA\xFE", "\xEE\x81\x9D"},                                        // U+E05D
        {"the next row's first", "\xAB\xA1", "\xEE\x81\x9E"},                                // U+E05E
        {"the last of AAA1 to AFFE", "\xAF\xFE", "\xEE\x88\xB3"},                            // U+E233
        {"the first of F8A1 to FEFE", "\xF8\xA1", "\xEE\x88\xB4"},                           // U+E234
        {"the last of F8A1 to FEFE", "\xFE\xFE", "\xEE\x93\x85"},                            // U+E4C5
        {"the first of A140 to A7A0", "\xA1\x40", "\xEE\x93\x86"},                           // U+E4C6
        {"before 7F, which is no trail byte", "\xA1\x7E", "\xEE\x94\x84"},                   // U+E504
        {"after 7F", "\xA1\x80", "\xEE\x94\x85"},                                            // U+E505
        {"the last of A140 to A7A0", "\xA7\xA0", "\xEE\x9D\xA5"},                            // U+E765
        {"between ascii and characters", "a\xAA\xA1\xD7\xD6", "a\xEE\x80\x80\xE5\xAD\x97"},  // a字
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Cp936ToUtf8(c.cp936), c.utf8) << c.name;
        EXPECT_EQ(platform::Utf8ToCp936(c.utf8), c.cp936) << c.name;
    }
    // Beside the areas: a character of GBK's own, and a private use character
    // that Windows gives no user-defined code.
    EXPECT_EQ(platform::Cp936ToUtf8("\xAA\xA0"), "\xE7\x8D\xB1");          // 獱, GBK/3
    EXPECT_EQ(platform::SystemUtf8ToCp936("\xEF\xA3\xBF"), std::nullopt);  // U+F8FF
}

// Where code page 936 and GB 18030 part: every character code page 936 holds
// keeps its bytes (the euro sign is 80, not GB 18030's A2E3; the user-defined
// areas stay Windows' private use characters, which GB 18030 gives them too),
// and every other one takes GB 18030's: two bytes for the standard characters
// at FE50 to FEA0, which code page 936 leaves to private use, four for the
// rest.
TEST(CodePage, CharactersCodePage936LacksTakeGb18030Bytes) {
    const Code cases[] = {
        {"the euro sign keeps 80", "\x80", "\xE2\x82\xAC"},
        {"a user-defined character", "\xAA\xA1", "\xEE\x80\x80"},                          // U+E000
        {"U+3447 at FE56", "\xFE\x56", "\xE3\x91\x87"},                                    // 㑇
        {"U+4DAE at FE9F", "\xFE\x9F", "\xE4\xB6\xAE"},                                    // 䶮
        {"extension a in four bytes", "\x81\x39\xEE\x39", "\xE3\x90\x80"},                 // 㐀
        {"extension b", "\x95\x34\xCE\x36", "\xF0\xA0\xB3\x90"},                           // 𠳐
        {"extension b at FE51, as GB 18030-2022 has it", "\xFE\x51", "\xF0\xA0\x82\x87"},  // 𠂇
        {"FE51 takes its trail byte with it", "\xFE\x51Q", "\xF0\xA0\x82\x87Q"},
        {"U+9FB4 at FE59", "\xFE\x59", "\xE9\xBE\xB4"},
        {"a vertical form at A6D9", "\xA6\xD9", "\xEF\xB8\x90"},                           // U+FE10
        {"extension e", "\x99\x31\xC3\x34", "\xF0\xAC\x89\xBC"},                           // 𬉼
        {"between others", "a\x95\x34\xCE\x36\xD7\xD6", "a\xF0\xA0\xB3\x90\xE5\xAD\x97"},  // a𠳐字
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Utf8ToCp936(c.utf8), c.cp936) << c.name;
#ifdef _WIN32
        // Windows' code page 936 reads the codes GBK leaves unassigned as
        // private use characters.
        if (testing_support::UnassignedCodes().contains(c.cp936.substr(0, 2))) continue;
#endif
        EXPECT_EQ(platform::Cp936ToUtf8(c.cp936), c.utf8) << c.name;
    }
#ifndef _WIN32
    // GB 18030's euro sign, A2E3, is no character here: read as one, it would
    // go out as code page 936's 80. (Windows' code page 936 reads A2E3 as a
    // private use character of its own.)
    EXPECT_EQ(platform::Cp936ToUtf8("\xA2\xE3"), std::nullopt);
#endif
    // GB 18030-2005's four bytes of the characters that GB 18030-2022 moved
    // into two (U+9FB4 to U+9FBB, U+FE10 to U+FE19, six of extension b):
    // read too, written as GB 18030-2022 has them.
    const Code older[] = {
        {"U+9FB4", "\x82\x35\x90\x37", "\xE9\xBE\xB4"},      {"U+9FBB", "\x82\x35\x91\x34", "\xE9\xBE\xBB"},
        {"U+FE10", "\x84\x31\x82\x36", "\xEF\xB8\x90"},      {"U+FE19", "\x84\x31\x83\x35", "\xEF\xB8\x99"},
        {"U+20087", "\x95\x32\x90\x31", "\xF0\xA0\x82\x87"},
    };
    for (const auto& c : older) EXPECT_EQ(platform::Cp936ToUtf8(c.cp936), c.utf8) << c.name;
    // Code page 936 alone has none of them.
    EXPECT_EQ(platform::SystemUtf8ToCp936("\xE3\x91\x87"), std::nullopt);
    EXPECT_EQ(platform::SystemCp936ToUtf8("\x95\x34\xCE\x36"), std::nullopt);
}

TEST(CodePage, LongTextsRoundTrip) {
    std::string utf8;
    for (int i = 0; i < 100000; ++i) utf8 += "\xE5\xAD\x97x";
    const auto cp936 = platform::Utf8ToCp936(utf8);
    ASSERT_TRUE(cp936);
    EXPECT_EQ(cp936->size(), 300000u);
    EXPECT_EQ(platform::Cp936ToUtf8(*cp936), utf8);
}

#ifdef _WIN32
// Windows' UTF-16 both ways: a lone surrogate has no bytes, and becomes one
// '?' where the conversion replaces; a pair is one character.
TEST(CodePage, Wide) {
    const struct {
        const char* name;
        std::wstring wide;
        std::optional<std::string> strict;
        std::string replacing;
    } cases[] = {
        {"empty", L"", "", ""},
        {"code page 936 and ascii", L"\u5B57x", "\xD7\xD6x", "\xD7\xD6x"},
        {"a pair takes gb 18030's bytes", L"a\U00020CD0b",
         "a\x95\x34\xCE\x36"
         "b",
         "a\x95\x34\xCE\x36"
         "b"},
        {"a lone high surrogate", {L'a', wchar_t(0xD840), L'b'}, kFails, "a?b"},
        {"a lone low surrogate, last", {L'a', wchar_t(0xDCD0)}, kFails, "a?"},
        {"two lone ones in a row", {wchar_t(0xDCD0), wchar_t(0xD840), L'\u5B57'}, kFails, "??\xD7\xD6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::WideToCp936(c.wide), c.strict) << c.name;
        EXPECT_EQ(platform::WideToCp936Replacing(c.wide), c.replacing) << c.name;
        if (c.strict) {
            EXPECT_EQ(platform::Cp936ToWideReplacing(*c.strict), c.wide) << c.name;
        }
    }
    EXPECT_EQ(platform::Cp936ToWideReplacing("\xD7"), L"\uFFFD");
}
#endif

TEST(CodePage, DetectFileEncoding) {
    using platform::FileEncoding;
    const struct {
        const char* name;
        std::string bytes;
        FileEncoding encoding;
    } cases[] = {
        {"utf-16 le mark", "\xFF\xFE[\0", FileEncoding::Utf16LittleEndian},
        {"utf-16 be mark", "\xFE\xFF\0[", FileEncoding::Utf16BigEndian},
        {"utf-8 mark", "\xEF\xBB\xBF[haoma]", FileEncoding::Utf8Marked},
        {"empty", "", FileEncoding::Cp936},
        {"ascii alone", "[haoma]\r\nx=1\r\n", FileEncoding::Cp936},
        {"code page 936 that is no utf-8", "[haoma]\r\n\xD7\xD6=30407\r\n", FileEncoding::Cp936},
        {"utf-8 single characters: a lead byte before '='", "x=\xE5\xAD\x97\r\n\xE5\xAD\x97=1",
         FileEncoding::Utf8},
        {"utf-8 that ends in a lead byte", "x=\xE5\xAD\x97", FileEncoding::Utf8},
        {"utf-8 with 0xFF is no utf-8", "x=\xE5\xAD\x97\xFF", FileEncoding::Cp936},
        {"utf-8 words that pair up as code page 936", "\xE4\xBD\xA0\xE5\xA5\xBD=1",
         FileEncoding::Cp936OrUtf8},
        {"code page 936 pairs that are utf-8", "\xC2\xBF=73107\r\n\xC2\xB7=67164", FileEncoding::Cp936OrUtf8},
        {"a lone 0x80 is the euro sign, and no utf-8", "x=\x80", FileEncoding::Cp936},
        {"an overlong form is no utf-8", "x=\xC0\xAF\xC0\xAF", FileEncoding::Cp936},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::DetectFileEncoding(c.bytes), c.encoding) << c.name;
}

// Runs of ASCII are checked many bytes at a time: a byte above ASCII counts
// wherever it stands in such a block, and in a text's last bytes, which fill
// no block.
TEST(CodePage, DetectFileEncodingSeesEveryByteAboveAscii) {
    using platform::FileEncoding;
    // 字 in UTF-8, whose last byte pairs with no '1' as code page 936.
    const std::string zi = "\xE5\xAD\x97";
    constexpr std::size_t kSize = 71;
    for (std::size_t at = 0; at + zi.size() <= kSize; ++at) {
        std::string text(kSize, '1');
        text.replace(at, zi.size(), zi);
        EXPECT_EQ(platform::DetectFileEncoding(text), FileEncoding::Utf8) << "UTF-8 at " << at;
    }
    for (std::size_t at = 0; at + zi.size() < kSize; ++at) {
        std::string text = std::string(kSize - zi.size(), '1') + zi;
        text[at] = '\xFF';
        EXPECT_EQ(platform::DetectFileEncoding(text), FileEncoding::Cp936) << "0xFF at " << at;
    }
}

// A block of a stream stops before what is no character, and unless it is
// the last, before a lead byte that the next block may give its trail.
TEST(CodePage, Gb18030PrefixStopsWhereTheCharactersDo) {
    const struct {
        const char* name;
        std::string bytes;
        bool last;
        std::string utf8;
        std::size_t taken;
    } cases[] = {
        {"whole", "a\xD7\xD6", true, "a\xE5\xAD\x97", 3},
        {"four bytes", "\x95\x34\xCE\x36", true, "\xF0\xA0\xB3\x90", 4},
        {"a lead byte last, more to come", "a\xD7", false, "a", 1},
        {"a lead byte last, at the end", "a\xD7", true, "a", 1},
        {"four bytes cut short, more to come", "a\x95\x34\xCE", false, "a", 1},
        {"a pair among the last three bytes, more to come", "a\xD7\xD6!", false, "a", 1},
        {"a pair before the last three bytes, more to come", "a\xD7\xD6!!!", false, "a\xE5\xAD\x97!!!", 6},
        {"a lead byte with no trail byte", "a\xD7!!!", true, "a", 1},
        {"0xFF", "a\xFF!!!!", false, "a", 1},
    };
    for (const auto& c : cases) {
        const auto prefix = platform::Gb18030ToUtf8Prefix(c.bytes, c.last);
        EXPECT_EQ(prefix.utf8, c.utf8) << c.name;
        EXPECT_EQ(prefix.taken, c.taken) << c.name;
    }
}

TEST(CodePage, CharLength) {
    EXPECT_EQ(platform::Cp936CharLength("\xD7\xD6", 0), 2u);
    EXPECT_EQ(platform::Cp936CharLength("\xE9L", 0), 2u);     // a trail byte that looks like a letter
    EXPECT_EQ(platform::Cp936CharLength("\xD7\x7F", 0), 1u);  // 0x7F is no trail byte
    EXPECT_EQ(platform::Cp936CharLength("\xD7", 0), 1u);
    EXPECT_EQ(platform::Cp936CharLength("a\xD7\xD6", 1), 2u);
}

}  // namespace
