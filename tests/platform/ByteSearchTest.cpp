// SPDX-License-Identifier: MIT
#include "platform/system/ByteSearch.h"

#include <gtest/gtest.h>

#include <string>

#include "support/SearchFuzzInput.h"

namespace {

using testing_support::CheckSearch;
using testing_support::SearchQuery;

// Lengths and places around the 16 bytes the vector searches step by, at
// several distances from an aligned start.
constexpr std::size_t kLongest = 100;
constexpr std::size_t kOffsets[] = {0, 1, 7, 15, 31};

TEST(ByteSearch, FindsTheFirstOfTwoBytesALetterOrAHighByteAtEveryPlace) {
    for (std::size_t length = 0; length <= kLongest; ++length)
        for (const std::size_t offset : kOffsets)
            for (std::size_t at = 0; at <= length; ++at) {
                // one 'a' at `at` (none when at == length), then a byte above
                // 0x7F and a 'b' further on
                std::string text(length, '1');
                if (at < length) text[at] = 'a';
                if (at + 5 < length) text[at + 5] = '\xC0';
                if (at + 9 < length) text[at + 9] = 'b';
                for (const std::size_t from : {std::size_t{0}, at, at + 1}) {
                    const SearchQuery query{text, "", from, offset, 'b', 'a'};
                    ASSERT_EQ(CheckSearch(query), "");
                }
            }
}

TEST(ByteSearch, FindsCandidatesAndNeedlesAtEveryPlace) {
    for (const std::size_t needleLength : {1, 2, 3, 8, 16, 17, 31, 32, 33, 65})
        for (std::size_t length = 0; length <= kLongest; ++length)
            for (const std::size_t offset : kOffsets)
                for (std::size_t at = 0; at <= length; ++at) {
                    // The needle's first and last bytes at `at`, after a line
                    // break, its middle wrong by one byte; the whole needle
                    // once, further on.
                    const std::string needle = "a" +
                                               std::string(needleLength > 2 ? needleLength - 2 : 0, 'm') +
                                               (needleLength > 1 ? "b" : "");
                    std::string text(length, 'm');
                    if (at > 0 && at <= length) text[at - 1] = '\n';
                    if (at + needleLength <= length) {
                        text.replace(at, needleLength, needle);
                        if (needleLength > 2) text[at + needleLength / 2] = 'x';
                    }
                    if (const std::size_t whole = at + needleLength + 5; whole + needleLength <= length)
                        text.replace(whole, needleLength, needle);
                    // stops at the wrong byte, and at none
                    for (const char stop : {'x', 'z'})
                        for (const std::size_t from : {std::size_t{0}, at, at + 1}) {
                            const SearchQuery query{text, needle, from, offset, stop, 'b'};
                            ASSERT_EQ(CheckSearch(query), "") << "needle of " << needleLength;
                        }
                }
}

TEST(ByteSearch, ComparesUpToTheFirstDifference) {
    for (std::size_t length = 1; length <= kLongest; ++length)
        for (std::size_t differs = 0; differs <= length; ++differs) {
            const std::string needle(length, 'n');
            std::string text = needle;
            if (differs < length) text[differs] = 'x';
            const SearchQuery query{text, needle, 0, 3, 'n', 'n'};
            ASSERT_EQ(CheckSearch(query), "");
        }
}

TEST(ByteSearch, EdgesOfTheText) {
    // The queries hold views: their texts must outlive them.
    const std::string a40(40, 'a');
    const std::string_view highBytes("\x80\xFF\x7F\x00\x01", 5);
    const SearchQuery queries[] = {
        {"", "", 0, 0, 'a', 'b'},
        {"", "a", 0, 0, 'a', 'b'},
        {"abc", "", 3, 0, 'a', 'b'},
        {"abc", "", 4, 0, 'a', 'b'},
        {"abc", "abcd", 0, 0, 'a', 'd'},
        {"abc", "c", 3, 0, 'c', 'c'},
        {a40, a40, 1, 0, 'b', 'b'},
        // bytes above 0x7F compare as bytes, whatever the sign of char
        {highBytes, "\xFF\x7F", 0, 5, '\xFF', '\x00'},
    };
    for (const SearchQuery& query : queries) EXPECT_EQ(CheckSearch(query), "");
}

}  // namespace
