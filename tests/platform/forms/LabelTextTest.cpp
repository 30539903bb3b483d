// SPDX-License-Identifier: MIT
// What a label draws of its caption, on every side: the rows are what
// Windows' DrawText draws of each caption (seen under Wine, drawn with and
// without DT_NOPREFIX), and both builds run them.
#include "platform/forms/LabelText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestName.h"

namespace {

constexpr std::size_t kNone = forms::LabelText<char16_t>::npos;

struct Case {
    const char* name;
    std::u16string caption;
    std::vector<std::u16string> lines;  // as drawn
    std::size_t keyLine;                // the underlined character, or kNone
    std::size_t keyColumn;
    std::size_t keyLength = 1;  // its units, where there is one
};

const Case kCases[] = {
    {"no mark", u"Ab", {u"Ab"}, kNone, kNone},
    {"empty", u"", {u""}, kNone, kNone},
    {"a mark underlines the character after it", u"&Ab", {u"Ab"}, 0, 0},
    {"a mark inside", u"1&2", {u"12"}, 0, 1},
    {"a mark before a blank", u"A& B", {u"A B"}, 0, 1},
    {"a mark before a chinese character", u"A&\u597D", {u"A\u597D"}, 0, 1},
    {"a double mark draws one", u"A&&B", {u"A&B"}, kNone, kNone},
    {"a double mark alone", u"&&", {u"&"}, kNone, kNone},
    {"a double mark, then a mark", u"A&&&B", {u"A&B"}, 0, 2},
    {"of two marks the last counts", u"&A&B", {u"AB"}, 0, 1},
    {"a lone mark at the end is drawn", u"A&", {u"A&"}, kNone, kNone},
    {"a mark alone is drawn", u"&", {u"&"}, kNone, kNone},
    {"a double mark, then a lone mark at the end", u"A&&&", {u"A&&"}, kNone, kNone},
    {"a mark at the end after a marked character", u"&A&B&", {u"AB&"}, 0, 1},
    {"cr breaks a line", u"47447\r12345", {u"47447", u"12345"}, kNone, kNone},
    {"lf breaks a line", u"47447\n12345", {u"47447", u"12345"}, kNone, kNone},
    {"cr lf is one break", u"47447\r\n12345", {u"47447", u"12345"}, kNone, kNone},
    // DrawText takes LF CR as one break too; the labels have always taken
    // it as two, and keep that.
    {"lf cr is two", u"A\n\rB", {u"A", u"", u"B"}, kNone, kNone},
    {"a break at the end leaves an empty line", u"A\r", {u"A", u""}, kNone, kNone},
    {"a mark before cr is not drawn", u"A&\rB", {u"A", u"B"}, kNone, kNone},
    {"a mark before lf is not drawn", u"A&\nB", {u"A", u"B"}, kNone, kNone},
    {"a mark before cr lf is not drawn", u"A&\r\nB", {u"A", u"B"}, kNone, kNone},
    {"a double mark before a break", u"A&&\rB", {u"A&", u"B"}, kNone, kNone},
    {"a mark on the second line", u"A\r&B", {u"A", u"B"}, 1, 0},
    {"a mark before a break, then one on the next line", u"&\r&B", {u"", u"B"}, 1, 0},
    // A character beyond the BMP is a surrogate pair: one character.
    {"a mark before a pair underlines both its units", u"A&\U00020CD0B", {u"A\U00020CD0B"}, 0, 1, 2},
    {"a mark before a lone surrogate underlines it", u"A&\xD842\u597D", {u"A\xD842\u597D"}, 0, 1, 1},
    {"a mark after a pair", u"\U00020CD0&\U0002C27C", {u"\U00020CD0\U0002C27C"}, 0, 2, 2},
};

class LabelTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(LabelTextTest, DrawsWhatWindowsDraws) {
    const Case& c = GetParam();
    const auto text = forms::LabelTextOf(std::u16string_view(c.caption));
    EXPECT_EQ(text.lines, c.lines);
    EXPECT_EQ(text.keyLine, c.keyLine);
    EXPECT_EQ(text.keyColumn, c.keyColumn);
    EXPECT_EQ(text.keyLength, c.keyLine == kNone ? 0 : c.keyLength);
}

INSTANTIATE_TEST_SUITE_P(Captions, LabelTextTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return testing_support::TestName(info.param.name);
                         });

// The sides' own character types take the same rule.
TEST(LabelText, TakesWideText) {
    const auto text = forms::LabelTextOf(std::wstring_view(L"&Ab&"));
    EXPECT_EQ(text.lines, std::vector<std::wstring>{L"Ab&"});
    EXPECT_EQ(text.keyColumn, 0u);
}

}  // namespace
