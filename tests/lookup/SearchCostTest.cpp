// SPDX-License-Identifier: MIT
// What a query costs on tables and keys made to defeat the usual byte
// searches, counted rather than timed: this program is built on the reader
// whose searches count the bytes they look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "lookup/QueryCode.h"
#include "platform/system/ProfileReader.h"
#include "support/ProcessStats.h"
#include "support/TempDir.h"

namespace {

using lookup::kNotFoundText;
using lookup::QueryCode;
using testing_support::TempDir;
using testing_support::Watchdog;
using namespace std::chrono_literals;

#define ZI "\xD7\xD6"  // 字

// Long enough for any query to finish under a sanitizer or valgrind; short
// enough that a hang fails the test instead of the CI job.
constexpr auto kHang = 300s;

// A long typed key that nearly stands at every place of a long line. A search
// that compares the key wherever its first and last bytes stand (50,000 '1',
// a '2', 49,999 '1'), or a Boyer-Moore-Horspool search, which compares from
// the key's end and then can shift by one byte only ('2' and 99,999 '1'),
// takes some 10^11 steps on a line of a million '1'. Neither key has a letter,
// so the reader searches the bytes. Counted, not timed: the searches may go
// over the table a few times, never once for each place of a line.
struct SearchCase {
    const char* name;
    std::string table;
    std::string key;
    std::string answer;
};

const std::string kMillionOnes(1'000'000, '1');
const std::string kTwoInOnes = std::string(50'000, '1') + "2" + std::string(49'999, '1');
const std::string kTwoThenOnes = "2" + std::string(99'999, '1');
const std::string kLinesOfOnes = [] {
    std::string s = "[haoma]\r\n";
    while (s.size() < 1'000'000) s += std::string(1000, '1') + "\r\n";
    return s;
}();

const SearchCase kSearchCases[] = {
    {"a two amid ones, in a line of ones", "[haoma]\r\n" + kMillionOnes + "\r\n", kTwoInOnes,
     std::string(kNotFoundText)},
    {"a two then ones, in a line of ones", "[haoma]\r\n" + kMillionOnes + "\r\n", kTwoThenOnes,
     std::string(kNotFoundText)},
    {"a two amid ones, in many lines of ones", kLinesOfOnes, kTwoInOnes, std::string(kNotFoundText)},
    {"a two amid ones, stored after a line of ones",
     "[haoma]\r\n" + kMillionOnes + "\r\n" + kTwoInOnes + "=1\r\n", kTwoInOnes, "1"},
    // every '[' is a place where the section might end
    {"a line of brackets", "[haoma]\r\nx" + std::string(1'000'000, '[') + "\r\n", ZI,
     std::string(kNotFoundText)},
    {"a line of brackets, then the key", "[haoma]\r\nx" + std::string(1'000'000, '[') + "\r\n" ZI "=1\r\n",
     ZI, "1"},
    {"a line of brackets before the section",
     "x" + std::string(1'000'000, '[') + "\r\n[haoma]\r\n" ZI "=1\r\n", ZI, "1"},
    {"a two then ones, stored after a line of ones",
     "[haoma]\r\n" + kMillionOnes + "\r\n" + kTwoThenOnes + "=2\r\n", kTwoThenOnes, "2"},
};

TEST(HostileSearch, KeysThatDefeatTheUsualSearchesCostLinearTime) {
    const TempDir dir;
    for (const SearchCase& c : kSearchCases) {
        SCOPED_TRACE(c.name);
        const auto table = dir.Write("MB.ini", c.table);
        const Watchdog watchdog(c.name, kHang);
        const std::uint64_t before = platform::SearchedBytes();
        const std::uint64_t searchesBefore = platform::Searches();
        EXPECT_EQ(QueryCode(c.key, table), c.answer);
        const std::uint64_t searched = platform::SearchedBytes() - before;
        const std::uint64_t searches = platform::Searches() - searchesBefore;
        std::printf("[ report   ] %s: %llu bytes searched, %.2f times the table, in %llu searches\n", c.name,
                    static_cast<unsigned long long>(searched), static_cast<double>(searched) / c.table.size(),
                    static_cast<unsigned long long>(searches));
        // Each search costs a call: a few for each line, never one for each
        // byte of a line dense in the key's first byte.
        const auto lines = static_cast<std::uint64_t>(std::count(c.table.begin(), c.table.end(), '\n'));
        EXPECT_LE(searches, 8 * lines + 16);
        // A few passes: the '[' that may end the section, the places of the
        // key's first byte, the walks to the lines' ends.
        EXPECT_LE(searched, 6 * c.table.size());
        // And at least one: no answer comes without a look at every byte of
        // these tables (deciding the encoding of one that is all ASCII takes
        // that alone). A count below it misses work, and the bound above
        // would hold for nothing.
        EXPECT_GE(searched, c.table.size());
    }
}

}  // namespace
