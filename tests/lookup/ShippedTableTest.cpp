// SPDX-License-Identifier: MIT
// The table that ships with the program, read through the lookup.
#include "lookup/QueryCode.h"
#include "platform/system/CodePage.h"
#include "support/MissingCharacter.h"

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
    EXPECT_NE(table.find("Unihan 16.0.0"), std::string::npos);
    EXPECT_NE(table.find("-*- coding: gb18030 -*-\r\n[haoma]"), std::string::npos);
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
        // Common characters that Unihan gave codes only from 15.1 on
        {"\xB4\xAB", "25237"},  // 传
        {"\xB8\xC3", "30782"},  // 该
        {"\xBD\xF6", "27240"},  // 仅
        {"\xC9\xF3", "30506"},  // 审
        {"\xC2\xBF", "73107"},  // 驴
        {"\xCD\xD5", "73112"},  // 驼
        {"\x86\xAA", "66027"},  // 啰: a lead byte outside GB 2312
        // Beyond code page 936, in GB 18030
        {"\xFE\x56", "27277"},          // 㑇: at FE56
        {"\xFE\x9F", "43430"},          // 䶮
        {"\x95\x34\xCE\x36", "67027"},  // 𠳐: Extension B
        {"\x99\x31\xC3\x34", "91814"},  // 𬉼: Extension E
    };
    for (const auto& [character, code] : known) EXPECT_EQ(QueryCode(character), code) << code;
    EXPECT_EQ(QueryCode(testing_support::kMissingCharacterCp936), lookup::kNotFoundText);
}

// Every character answers with its own code, typed as a user types it: its
// Unicode character (as the table maker's codec reads the row), in UTF-8 as
// the window hands it over, through this platform's conversion to code page
// 936 and GB 18030 beyond it (glibc's on Linux, Windows' own on Windows): the
// bytes of both platforms' converters are the table maker's for every row.
// One query a row, through the whole file each time.
TEST(ShippedTable, EveryCharacterAnswersWithItsOwnCodeWhenTyped) {
    std::ifstream typed(QUORVANE_TYPED_TABLE, std::ios::binary);
    ASSERT_TRUE(typed) << QUORVANE_TYPED_TABLE;
    std::vector<std::pair<std::string, std::string>> rows;
    for (std::string line; std::getline(typed, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) rows.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    ASSERT_EQ(rows.size(), 16916u);
    const auto table = lookup::CodeTablePath();
    int wrong = 0;
    for (const auto& [character, code] : rows) {
        const auto key = platform::Utf8ToCp936(character);
        if ((!key || QueryCode(*key, table) != code) && ++wrong <= 10)
            ADD_FAILURE() << "row of code " << code << (key ? "" : ", whose character has no bytes");
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
