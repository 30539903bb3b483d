// SPDX-License-Identifier: MIT
#include "platform/system/ProfileReader.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/ProfileReaderCases.h"
#include "support/TempDir.h"

using namespace std::string_literals;
using profile_reader_cases::Case;

namespace {

// Code page 936 bytes of the characters the cases use.
#define ZI "\xD7\xD6"           // 字
#define QI "\xC6\xE4"           // 其
#define CHANG "\xE9\x4C"        // 長: its trail byte is 'L'
#define ZHA "\xE9\x6C"          // 閘: its trail byte is 'l'
#define WU_A "\x81\x41"         // 丄: its trail byte is 'A'
#define OPEN "\x81\x5B"         // 乕: its trail byte is '['
#define CLOSE "\x81\x5D"        // 乚: its trail byte is ']'
#define CHU "\x95\x34\xCE\x36"  // 𠳐, U+20CD0: GB 18030's four bytes
#define ZI_UTF8 "\xE5\xAD\x97"
#define CHU_UTF8 "\xF0\xA0\xB3\x90"
#define NIHAO_UTF8 "\xE4\xBD\xA0\xE5\xA5\xBD"  // 你好: in code page 936, three pairs
#define LV "\xC2\xBF"                          // 驴: in UTF-8, U+00BF
#define LU "\xC2\xB7"                          // 路: in UTF-8, U+00B7

// An empty optional: the expected value of every case whose key is not found, and what the row
// walk compares against when its map has no row for the typed key.
const std::optional<std::string> kMissing;

// Builds a UTF-16 table with its byte order mark in front, appending each code unit's high and low
// byte in the order the flag asks for. For example, u"[" (0x005B) gives FF FE 5B 00 little-endian
// and FE FF 00 5B big-endian. A character beyond the BMP is already two surrogate code units in a
// u"" literal, so each unit is written on its own.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        // A char16_t holds 16 bits, so c >> 8 always fits in one byte; the casts keep that byte's
        // bits even where char is signed.
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

// Each case names the table content, the typed key, the expected value or kMissing, and optionally
// a section other than "haoma". Contents built with the s suffix keep their embedded nul bytes. A
// plain literal passed to std::string would stop at its first nul.
const Case kCases[] = {
    // line ends
    {"crlf ends a line", "[haoma]\r\n" ZI "=1\r\n" QI "=2\r\n", ZI, "1"},
    {"lf ends a line", "[haoma]\n" ZI "=1\n" QI "=2\n", QI, "2"},
    {"lone cr ends a line", "[haoma]\r" ZI "=1\r" QI "=2", ZI, "1"},
    {"last line needs no line end", "[haoma]\r\n" ZI "=1", ZI, "1"},
    {"blank lines are skipped", "[haoma]\r\n\r\n \t\r\n\n" ZI "=1", ZI, "1"},

    // section headers
    {"blanks around a section name", "[ \thaoma  ]\r\n" ZI "=1", ZI, "1"},
    {"section names ignore case", "[HaOmA]\r\n" ZI "=1", ZI, "1"},
    {"text after the bracket is ignored", "[haoma] more\r\n" ZI "=1", ZI, "1"},
    {"a header may lack its bracket", "[haoma\r\n" ZI "=1", ZI, "1"},
    {"an indented header", " \t[haoma]\r\n" ZI "=1", ZI, "1"},
    {"another section is not searched", "[other]\r\n" ZI "=1\r\n[haoma]\r\n" ZI "=2", ZI, "2"},
    {"the next header ends the section", "[haoma]\r\n" QI "=1\r\n[other]\r\n" ZI "=2", ZI, kMissing},
    {"only the first section of the name", "[haoma]\r\n" QI "=1\r\n[x]\r\n[haoma]\r\n" ZI "=2", ZI, kMissing},
    {"lines before any header are in no section", ZI "=1\r\n[haoma]\r\n", ZI, kMissing},
    {"no such section", "[other]\r\n" ZI "=1", ZI, kMissing},
    {"a longer name is another section", "[haoma2]\r\n" ZI "=1", ZI, kMissing},
    {"an empty section", "[haoma]\r\n[other]\r\n" ZI "=1", ZI, kMissing},
    {"a bracket inside a line is no header", "[haoma]\r\n" QI "=a\r\n" QI QI "=[x]\r\n" ZI "=1", ZI, "1"},
    {"a trail byte '[' is no header", "[haoma]\r\n" OPEN "=1\r\n" ZI "=2", ZI, "2"},
    {"a key with a trail byte '['", "[haoma]\r\n" OPEN "=1\r\n" ZI "=2", OPEN, "1"},
    {"a trail byte ']' does not end a name", "[haoma" CLOSE "]\r\n" ZI "=1", ZI, kMissing},
    {"a section named with a trail byte ']'", "[" CLOSE "]\r\n" ZI "=1", ZI, "1", CLOSE},

    // comments
    {"a comment never matches", "[haoma]\r\n;" ZI "=1", ";" ZI, kMissing},
    {"an indented comment never matches", "[haoma]\r\n \t;" ZI "=1", ";" ZI, kMissing},
    {"no comments at the end of a line", "[haoma]\r\n" ZI "=1 ;note", ZI, "1 ;note"},

    // key lines
    {"the first '=' splits the line", "[haoma]\r\n" ZI "=a=b", ZI, "a=b"},
    {"blanks around the key are dropped", "[haoma]\r\n \t" ZI " \t= 1", ZI, "1"},
    {"blanks around the value are dropped", "[haoma]\r\n" ZI "=\t 1 2 \t\r\n", ZI, "1 2"},
    {"double quotes are taken off", "[haoma]\r\n" ZI "=\"1 \"", ZI, "1 "},
    {"single quotes are taken off", "[haoma]\r\n" ZI "= '1' ", ZI, "1"},
    {"only one pair of quotes", "[haoma]\r\n" ZI "=\"\"1\"\"", ZI, "\"1\""},
    {"quotes that differ stay", "[haoma]\r\n" ZI "=\"1'", ZI, "\"1'"},
    {"a lone quote stays", "[haoma]\r\n" ZI "=\"", ZI, "\""},
    {"an empty value is an empty text", "[haoma]\r\n" ZI "=\r\n", ZI, ""},
    {"the first matching key wins", "[haoma]\r\n" ZI "=1\r\n" ZI "=2", ZI, "1"},
    {"a line without '=' holds no key", "[haoma]\r\n" ZI "\r\n" ZI "=2", ZI, "2"},
    {"a lone key without '=' is not found", "[haoma]\r\n" ZI, ZI, kMissing},

    // the typed key
    {"a blank before the typed key counts", "[haoma]\r\n" ZI "=1", " " ZI, kMissing},
    {"a blank after the typed key counts", "[haoma]\r\n" ZI "=1", ZI " ", kMissing},
    {"a typed blank among a long run of blanks", "[haoma]\r\n" + std::string(1 << 20, ' ') + "=1", " ",
     kMissing},
    {"a typed key ending in a tab", "[haoma]\r\n" ZI "\t=1", ZI "\t", kMissing},
    {"a typed key that starts with a line break", "[haoma]\r\n" ZI "=1\r\n" QI "=2", "\n" ZI, kMissing},
    {"several characters are one key", "[haoma]\r\n" ZI "=1\r\n" ZI ZI "=2", ZI ZI, "2"},
    {"a longer stored key does not match", "[haoma]\r\n" ZI ZI "=2", ZI, kMissing},
    {"the key inside a value does not match", "[haoma]\r\n" QI "=" ZI "=2\r\n" QI " " ZI "=3", ZI, kMissing},
    {"ascii letters ignore case", "[haoma]\r\nAb=1", "aB", "1"},
    {"a trail byte is not folded in the typed key", "[haoma]\r\n" CHANG "=1", ZHA, kMissing},
    {"a trail byte is not folded in the stored key", "[haoma]\r\n" ZHA "=1\r\n" CHANG "=2", CHANG, "2"},
    {"a letter after a double-byte character folds", "[haoma]\r\n" WU_A "A=1", WU_A "a", "1"},
    {"a letter after many digits folds", "[haoma]\r\n12345678901234567890A=1", "12345678901234567890a", "1"},
    {"a typed key with '=' never matches", "[haoma]\r\n" ZI "=1=2", ZI "=1", kMissing},
    {"nul bytes are ordinary bytes", "[haoma]\r\n\0=1\r\n"s ZI "=2", ZI, "2"},
    {"a nul byte in a key", "[haoma]\r\n" ZI "\0=1\r\n"s, ZI "\0"s, "1"},
    // A value is handed out as a C string: it ends at its first nul byte,
    // after the blanks around the whole value are dropped and before its
    // quotes are looked at.
    {"a nul byte ends a value",
     "[haoma]\r\n" ZI "=9\0"
     "9\r\n"s,
     ZI, "9"},
    {"a value that starts with a nul byte is empty",
     "[haoma]\r\n" ZI "=\0"
     "9"s,
     ZI, ""},
    {"blanks before a nul byte stay", "[haoma]\r\n" ZI "= 9 \0 9 "s, ZI, "9 "},
    {"quotes around a nul byte stay",
     "[haoma]\r\n" ZI "=\"9\0"
     "9\""s,
     ZI, "\"9"},
    {"a nul byte ends a utf-8 value",
     "\xEF\xBB\xBF[haoma]\r\n" ZI_UTF8 "=" ZI_UTF8 "\0"
     "9"s,
     ZI, ZI},
    {"a nul character ends a utf-16 value",
     Utf16(u"[haoma]\r\n字=9\0"
           u"9"s,
           false),
     ZI, "9"},

    // encodings
    {"utf-8 with a mark keeps its first section", "\xEF\xBB\xBF[haoma]\r\n" ZI_UTF8 "=1", ZI, "1"},
    {"utf-8 without a mark", "[haoma]\r\n" ZI_UTF8 "=1", ZI, "1"},
    {"a utf-8 value comes back in code page 936", "[haoma]\r\n" ZI_UTF8 "=" ZI_UTF8, ZI, ZI},
    {"a character code page 936 lacks takes its gb 18030 bytes", "\xEF\xBB\xBF[haoma]\r\nx=a\xF0\x9F\x98\x80",
     "x", "a\x94\x39\xFC\x36"},
    {"a gb 18030 four-byte key", "[haoma]\r\n" CHU "=1\r\n" CHU CHU "=2", CHU, "1"},
    {"gb 18030's two bytes of a character code page 936 lacks", "[haoma]\r\n\xFE\x56=27227", "\xFE\x56",
     "27227"},
    {"a utf-8 table answers a character beyond the bmp", "\xEF\xBB\xBF[haoma]\r\n" CHU_UTF8 "=64027", CHU,
     "64027"},
    {"a utf-16 table answers a surrogate pair as one character", Utf16(u"[haoma]\r\n\U00020CD0=64027", false),
     CHU, "64027"},
    {"utf-8 letters ignore case", "\xEF\xBB\xBF[haoma]\r\n" ZI_UTF8 "A=1", ZI "a", "1"},
    {"a file that is not valid utf-8 is not read again", "[haoma]\r\n" ZI_UTF8 "=1\r\n\xFF", ZI, kMissing},
    {"code page 936 comes first", "[haoma]\r\n" ZI "=1\r\n\xE5\xAD\x97=2", ZI, "1"},
    {"an ascii key in utf-8 without a mark", "[haoma]\r\nx=" ZI_UTF8 "\r\n", "x", ZI},
    {"an ascii key in utf-8 without a mark, at the end", "[haoma]\r\nx=" ZI_UTF8, "x", ZI},
    {"utf-8 words that pair up as code page 936", "[haoma]\r\n" NIHAO_UTF8 "=1", "\xC4\xE3\xBA\xC3", "1"},
    {"code page 936 that is also utf-8", "[haoma]\r\n" LV "=73107\r\n" LU "=67164", LV, "73107"},
    {"an ascii key in code page 936 that is also utf-8", "[haoma]\r\nx=" LU, "x", LU},
    {"utf-16 le", Utf16(u"[haoma]\r\n字=好", false), ZI, "\xBA\xC3"},
    {"utf-16 be", Utf16(u"[haoma]\n字=1\n其=2", true), QI, "2"},
    // U+FFFD in its place, which code page 936 lacks
    {"utf-16 with an unpaired surrogate", Utf16(u"[haoma]\r\n字=\xD800x", false), ZI, "\x84\x31\xA4\x37x"},
};

// A value-parameterized fixture, so that each kCases entry runs as its own test under its own
// name.
class ProfileReaderCase : public ::testing::TestWithParam<Case> {};

TEST_P(ProfileReaderCase, FindsWhatWindowsFinds) {
    const Case& c = GetParam();
    // The comparison is between two std::optional values, so a found empty value ("") and kMissing
    // stay distinct.
    EXPECT_EQ(platform::FindProfileValue(c.content, c.section, c.key), c.value);
}

// The walk of a section's rows finds what the search finds: for each key it
// yields first, the search gives that row's value, and the case's own key
// comes first with the case's value, or not at all where it is not found.
TEST_P(ProfileReaderCase, RowWalkAgreesWithTheSearch) {
    const Case& c = GetParam();
    // Maps a folded key to the value of the first row that carried it.
    std::map<std::string, std::string> first;
    platform::ForEachProfileRow(c.content, c.section, [&](std::string_view key, std::string_view value) {
        // emplace reports true only the first time a folded key is seen. A later duplicate row is
        // therefore not checked, since the search would give the earlier row's value for it. The
        // raw key is then passed to the search, so that the search does its own folding.
        if (first.emplace(platform::FoldedProfileKey(key), value).second) {
            EXPECT_EQ(platform::FindProfileValue(c.content, c.section, key), value) << "the row of " << key;
        }
    });
    // The typed key is folded the same way. For the "ascii letters ignore case" case to pass, "aB"
    // and the stored "Ab" must fold to the same text.
    const auto row = first.find(platform::FoldedProfileKey(c.key));
    // A folded key that no row yielded must be a case expecting kMissing. Otherwise, the first
    // row's value must equal the expected one.
    EXPECT_EQ(row == first.end() ? kMissing : std::optional(row->second), c.value);
}

// Test names come from the case names with everything but letters and digits turned into '_'.
// Those mapped names must stay distinct, because gtest needs unique parameter names.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return profile_reader_cases::TestName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Rules, ProfileReaderCase, ::testing::ValuesIn(kCases), CaseName);

}  // namespace

// Defined outside the anonymous namespace so that it matches the header's declaration. The span
// covers the whole static array, which lives as long as the program.
std::span<const Case> profile_reader_cases::Cases() {
    return kCases;
}

namespace {

// The kept text is at most size - 1 bytes, leaving room for a terminating zero. A 2047-byte text
// fits a 2048 buffer whole, while a 2048-byte one loses its last byte. Sizes 1 and 0 both keep
// nothing.
TEST(CutToBuffer, CutsToTheBufferLessItsZero) {
    const std::string x2047(2047, 'x');
    EXPECT_EQ(platform::CutToBuffer(x2047, 2048), x2047);
    EXPECT_EQ(platform::CutToBuffer(x2047 + "y", 2048), x2047);
    EXPECT_EQ(platform::CutToBuffer("abc", 1), "");
    EXPECT_EQ(platform::CutToBuffer("abc", 0), "");
}

// A character is kept whole or dropped whole. For example, 2045 x plus a two-byte ZI is 2047 bytes
// and fits, but 2046 x plus ZI would need 2048, so the whole pair goes. For GB 18030's four bytes,
// only 2043 x leave room (2043 + 4 = 2047). With 2044 to 2046 x, all four bytes are dropped.
TEST(CutToBuffer, NeverSplitsACharacter) {
    const std::string x2045(2045, 'x'), x2046(2046, 'x');
    EXPECT_EQ(platform::CutToBuffer(x2045 + ZI "x", 2048), x2045 + ZI);
    EXPECT_EQ(platform::CutToBuffer(x2046 + ZI, 2048), x2046);
    // A trail byte that looks like ASCII is still half of its character.
    EXPECT_EQ(platform::CutToBuffer(x2046 + CHANG, 2048), x2046);
    // Here the cut falls among the single bytes: 2 + 2045 = 2047.
    EXPECT_EQ(platform::CutToBuffer(ZI + x2046, 2048), ZI + x2045);
    // nor one of GB 18030's four bytes
    for (const std::size_t before : {2043u, 2044u, 2045u, 2046u})
        EXPECT_EQ(platform::CutToBuffer(std::string(before, 'x') + CHU, 2048),
                  std::string(before, 'x') + (before == 2043 ? CHU : ""));
}

// The table is read through a 2048-byte buffer. A present key gives its value, while a missing key
// or a missing file gives the default. The 3000-digit value comes back cut to 2047 bytes.
TEST(ReadProfileString, ReadsTheFileAndFallsBackToTheDefault) {
    const testing_support::TempDir dir;
    const auto table = dir.Write("MB.ini", "[haoma]\r\n" ZI "=1\r\n" QI "=" + std::string(3000, '7'));
    EXPECT_EQ(platform::ReadProfileString("haoma", ZI, "none", 2048, table), "1");
    EXPECT_EQ(platform::ReadProfileString("haoma", "x", "none", 2048, table), "none");
    EXPECT_EQ(platform::ReadProfileString("haoma", QI, "none", 2048, table), std::string(2047, '7'));
    EXPECT_EQ(platform::ReadProfileString("haoma", ZI, "none", 2048, dir.path() / "absent.ini"), "none");
}

// Only a value's first characters are converted: the cut must fall where it
// falls when the whole value is converted.
TEST(ReadProfileString, CutsAUtf8ValueAsIfConvertedWhole) {
    const testing_support::TempDir dir;
    std::string zis, zis8;
    // Each character is three bytes in the UTF-8 file and two bytes, ZI, in code page 936, the
    // form the reader hands back.
    for (int i = 0; i < 3000; ++i) zis += ZI, zis8 += ZI_UTF8;
    // Three long values are written. x holds only ZI_UTF8, and y has one ASCII byte in front of
    // them. z begins with a four-byte UTF-8 character and a byte that cannot start any UTF-8
    // sequence. For z, 4 + 1 bytes leave 2042 bytes of room, which is 1021 whole pairs.
    const auto table = dir.Write("MB.ini", "\xEF\xBB\xBF[haoma]\r\nx=" + zis8 + "\r\ny=a" + zis8 +
                                               "\r\nz=\xF0\x9F\x98\x80\xFF" + zis8);
    // 2047 bytes of room hold 1023 whole pairs, or 2046 bytes. Half a pair is never kept, just as
    // when the whole value is converted and then cut.
    EXPECT_EQ(platform::ReadProfileString("haoma", "x", "", 2048, table), zis.substr(0, 2046));
    // 1 + 2046 = 2047, so the "a" leaves room for exactly the same 1023 pairs.
    EXPECT_EQ(platform::ReadProfileString("haoma", "y", "", 2048, table), "a" + zis.substr(0, 2046));
    // U+1F600 takes GB 18030's four bytes, a byte of no character '?'
    EXPECT_EQ(platform::ReadProfileString("haoma", "z", "", 2048, table),
              "\x94\x39\xFC\x36?" + zis.substr(0, 2042));
}

}  // namespace

namespace {

// A result either carries the bytes or leaves them empty and says why in its text.
TEST(ReadTableFile, ReadsATableOrTellsWhyNot) {
    const testing_support::TempDir dir;
    const auto table = dir.Write("MB.ini", "[haoma]\r\n" ZI "=1\r\n");
    EXPECT_EQ(platform::ReadTableFile(table).bytes->View(), "[haoma]\r\n" ZI "=1\r\n");
    const auto absent = platform::ReadTableFile(dir.path() / "absent.ini");
    EXPECT_FALSE(absent.bytes);
    EXPECT_FALSE(absent.why.empty());
    // Going by the reasons checked below, the first limit caps any table at 4 MiB and the second
    // caps a UTF-16 table at 1 MiB.
    const platform::TableLimits limits{std::uint64_t{4} << 20, std::uint64_t{1} << 20};
    // 2 MiB of plain bytes exceeds only the UTF-16 cap, and that cap does not apply without the
    // mark, so the table is read.
    const auto large = platform::ReadTableFile(dir.Write("large.ini", std::string(2 << 20, 'x')), limits);
    ASSERT_TRUE(large.bytes);
    // The same 2 MiB behind the FF FE mark counts as UTF-16 and is refused by the 1 MiB cap.
    const auto utf16 =
        platform::ReadTableFile(dir.Write("utf16.ini", "\xFF\xFE" + std::string(2 << 20, 'x')), limits);
    EXPECT_FALSE(utf16.bytes);
    EXPECT_EQ(utf16.why, "a UTF-16 table larger than 1 MiB");
    // 5 MiB passes the 4 MiB cap. The reason uses the same wording that LargerThan produces.
    const auto huge = platform::ReadTableFile(dir.Write("huge.ini", std::string(5 << 20, 'x')), limits);
    EXPECT_EQ(huge.why, "larger than 4 MiB");
}

// The walk and the check without a walk agree.
TEST(ForEachProfileRow, TellsWhetherTheSectionIsThere) {
    // A callback that does nothing: only the walk's return value is looked at here.
    const auto none = [](std::string_view, std::string_view) {};
    // A section counts after a UTF-8 mark regardless of letter case, in UTF-16 of either byte
    // order, and after rows that are not code page 936. A key named haoma, or a bracket that is
    // not at the start of a line, is no header, and empty content has no section.
    const std::pair<std::string, bool> cases[] = {
        {"[haoma]", true},
        {"\xEF\xBB\xBF[HaoMa]\r\nx=1", true},
        {Utf16(u"[haoma]\r\n", false), true},
        {Utf16(u"x=1\r\n[haoma]", true), true},
        {"x=" NIHAO_UTF8 "\n[haoma]\n", true},
        {"[other]\r\nhaoma=1\r\n", false},
        {"x[haoma]\r\n", false},
        {"", false},
    };
    // For each content, the walk and the check without a walk must give the same answer. A failure
    // names the content.
    for (const auto& [content, has] : cases) {
        EXPECT_EQ(platform::ForEachProfileRow(content, "haoma", none), has) << content;
        EXPECT_EQ(platform::HasProfileSection(content, "haoma"), has) << content;
    }
}

}  // namespace
