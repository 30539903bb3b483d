// The table that ships with the program, read through the lookup.
#include "lookup/QueryCode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using lookup::QueryCode;

std::string ReadTable() {
    std::ifstream in(lookup::CodeTablePath(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(ShippedTable, HasItsLayout) {
    const std::string table = ReadTable();
    ASSERT_FALSE(table.empty()) << lookup::CodeTablePath();
    EXPECT_EQ(table.rfind("; ", 0), 0u);
    EXPECT_NE(table.find("Unihan 15.0.0"), std::string::npos);
    EXPECT_NE(table.find("\r\n[haoma]\r\n"), std::string::npos);
    EXPECT_EQ(table.find('\n'), table.find('\r') + 1);
    EXPECT_TRUE(table.ends_with("\r\n"));
}

TEST(ShippedTable, KnownCharacters) {
    const std::pair<const char*, const char*> known[] = {
        {"\xBA\xC3", "47447"},        // 好: a fifth digit
        {"\xC4\xE3", "27290 27292"},  // 你: two codes
        {"\xC2\xEB", "1762"},         // 码: four digits alone
        {"\xD2\xBB", "10000"},        // 一
        {"\xE9\x4C", "71732"},        // 長
        {"\xE9\x6C", "77506"},        // 閘: differs from 長 only in a trail byte's case
    };
    for (const auto& [character, code] : known) EXPECT_EQ(QueryCode(character), code) << code;
    EXPECT_EQ(QueryCode("\xB4\xAB"), lookup::kNotFoundText);  // 传 is not in the table
}

// Every character answers with its own code: one query a row, through the
// whole file each time.
TEST(ShippedTable, EveryCharacterAnswersWithItsOwnCode) {
    std::istringstream lines(ReadTable());
    std::vector<std::pair<std::string, std::string>> rows;
    bool inSection = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "[haoma]") {
            inSection = true;
            continue;
        }
        const auto equals = line.find('=');
        if (inSection && equals != std::string::npos)
            rows.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    ASSERT_EQ(rows.size(), 16256u);
    const auto table = lookup::CodeTablePath();
    int wrong = 0;
    for (const auto& [character, code] : rows)
        if (QueryCode(character, table) != code && ++wrong <= 10) ADD_FAILURE() << "row of code " << code;
    EXPECT_EQ(wrong, 0);
}

}  // namespace
