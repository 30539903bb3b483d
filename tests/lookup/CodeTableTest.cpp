// SPDX-License-Identifier: MIT
#include "lookup/CodeTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/QueryCode.h"
#include "platform/system/CodePage.h"
#include "support/TempDir.h"

namespace {

using lookup::CodePattern;
using lookup::CodeTable;
using lookup::TableError;
using testing_support::TempDir;

#define ZI "\xD7\xD6"  // 字

// The whole table agrees with the window's query on every key, for a table
// that grows the index many times over, with keys of every length its rows
// store (one byte and several of their length), letters in both cases, and
// repeated keys, in code page 936 and in UTF-8.
TEST(CodeTable, FindsWhatTheWindowFinds) {
    const TempDir dir;
    std::vector<std::string> keys = {
        ZI, "Ab", "aB", std::string(127, 'k'), std::string(128, 'k'), std::string(20'000, 'k')};
    for (int i = 0; i < 5000; ++i) keys.push_back("key" + std::to_string(i));
    std::string content = "[other]\r\n" ZI "=9\r\n[haoma]\r\n";
    for (std::size_t i = 0; i < keys.size(); ++i) content += keys[i] + " = \"" + std::to_string(i) + "\"\r\n";
    content += ZI "=repeated\r\n";
    for (const auto& file : {dir.Write("MB.ini", content),
                             dir.Write("utf8.ini", "\xEF\xBB\xBF" + *platform::Cp936ToUtf8(content))}) {
        const CodeTable table(file);
        for (const auto& key : keys)
            EXPECT_EQ(table.Find(key).value_or(std::string(lookup::kNotFoundText)),
                      lookup::QueryCode(key, file))
                << key.substr(0, 8);
        EXPECT_EQ(table.Find("nothing"), std::nullopt);
        std::vector<std::string> walked;
        table.ForEachRow([](std::string_view) { return true; },
                         [&](std::string_view key, std::string_view) { walked.emplace_back(key); });
        // "aB" is "Ab" again
        EXPECT_EQ(walked.size(), keys.size() - 1);
        EXPECT_EQ(walked.front(), ZI);
        EXPECT_EQ(walked.back(), keys.back());
    }
}

// A key kept at a row after its first is not the window's row: the walk of
// the file's bytes and the walk of the indexed rows both leave it out.
TEST(CodeTable, KeepsOnlyTheFirstRowOfAKey) {
    const TempDir dir;
    const auto file = dir.Write("MB.ini", "[haoma]\r\nA=1\r\nb=3\r\na=3\r\nB=4\r\nc=3\r\nb=3\r\n");
    const CodeTable table(file);
    const auto kept = [&] {
        std::string keys;
        table.ForEachRow([](std::string_view value) { return value == "3"; },
                         [&](std::string_view key, std::string_view) { keys += key; });
        return keys;
    };
    EXPECT_EQ(kept(), "bc");
    for (int i = 0; i < 20; ++i) table.Find("x");  // past the searches: indexed
    EXPECT_EQ(kept(), "bc");
}

TEST(CodeTable, TellsWhyATableCannotBeUsed) {
    const TempDir dir;
    const auto kind = [](const std::filesystem::path& file) {
        try {
            CodeTable{file};
        } catch (const TableError& error) {
            return std::optional(error.kind);
        }
        return std::optional<TableError::Kind>();
    };
    EXPECT_EQ(kind(dir.path() / "absent.ini"), TableError::Kind::Unread);
    EXPECT_EQ(kind(dir.path()), TableError::Kind::Unread);
    EXPECT_EQ(kind(""), TableError::Kind::Unread);
    EXPECT_EQ(kind(dir.Write("passwd", "root:x:0:0\n[other]\nx=1\n")), TableError::Kind::NotCodeTable);
    EXPECT_EQ(kind(dir.Write("empty.ini", "[haoma]\r\n")), std::nullopt);
}

TEST(CodePattern, MatchesCodesAsTheyAreWritten) {
    using Match = CodePattern::Match;
    const struct {
        const char* pattern;
        const char* value;
        Match match;
    } cases[] = {
        {"47447", "47447", Match::Full},        {"4744.7", "47447", Match::Full},
        {"4744", "47447", Match::Full},         {"4?447", "47447", Match::Full},
        {"2725", "2722.0 2725.0", Match::Full}, {"80207", "80200 80207", Match::Full},
        {"37001", "3700", Match::FourKnown},    {"3700?", "3700", Match::FourKnown},
        {"37001", "3700 37001", Match::Full},   {"37011", "3700", Match::None},
        {"4744", "474", Match::None},           {"47447", "47440", Match::None},
    };
    for (const auto& c : cases) EXPECT_EQ(CodePattern::Parse(c.pattern)->Of(c.value), c.match) << c.pattern;
    for (const char* bad : {"", "123456", "4a", "47.4.7", ".474.7", "4744..", "4744.", "4744.77", "474.47"})
        EXPECT_FALSE(CodePattern::Parse(bad)) << bad;
}

}  // namespace
