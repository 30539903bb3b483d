// SPDX-License-Identifier: MIT
#include "lookup/QueryCode.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system/CodePage.h"
#include "platform/system/ProgramFile.h"
#include "support/TempDir.h"

namespace {

using lookup::kNotFoundText;
using lookup::QueryCode;
using testing_support::TempDir;

#define ZI "\xD7\xD6"  // 字
#define QI "\xC6\xE4"  // 其

TEST(QueryCode, NotFoundTextIsTwoLinesJoinedByOneCarriageReturn) {
    // Five two-byte characters, one carriage return and five more two-byte characters: 10 + 1 + 10
    // = 21 bytes.
    EXPECT_EQ(kNotFoundText.size(), 21u);
    EXPECT_EQ(platform::Cp936ToUtf8(kNotFoundText),
              "\u6CA1\u6709\u8FD9\u4E2A\u5B57\r\u8BF7\u7B49\u5F85\u66F4\u65B0")
        << "没有这个字, a carriage return, 请等待更新";
}

TEST(QueryCode, AnswersFromTheTable) {
    const TempDir dir;
    // A value runs to the end of its line, so " ;x" stays part of QI's answer rather than being
    // read as a comment.
    const auto table = dir.Write("MB.ini", "[haoma]\r\n" ZI "=30407\r\n" QI "=4480 ;x\r\n");
    EXPECT_EQ(QueryCode(ZI, table), "30407");
    EXPECT_EQ(QueryCode(QI, table), "4480 ;x");
    EXPECT_EQ(QueryCode("x", table), kNotFoundText);
    // The typed text must equal a whole stored key: a longer text, or one with a leading blank,
    // finds nothing.
    EXPECT_EQ(QueryCode(ZI QI, table), kNotFoundText);
    EXPECT_EQ(QueryCode(" " ZI, table), kNotFoundText);
}

TEST(QueryCode, EmptyTextReadsNothing) {
    // An empty text gives no answer at all, before any table is opened, even when the path does
    // not exist.
    EXPECT_EQ(QueryCode("", "/nonexistent/MB.ini"), std::nullopt);
    EXPECT_EQ(QueryCode(""), std::nullopt);
}

TEST(QueryCode, WithoutATableEveryQueryIsNotFound) {
    const TempDir dir;
    // A missing file, a folder, an empty file and a key in another section all answer not-found,
    // not an error.
    EXPECT_EQ(QueryCode(ZI, dir.path() / "MB.ini"), kNotFoundText);
    EXPECT_EQ(QueryCode(ZI, dir.path()), kNotFoundText);
    EXPECT_EQ(QueryCode(ZI, dir.Write("MB.ini", "")), kNotFoundText);
    EXPECT_EQ(QueryCode(ZI, dir.Write("MB.ini", "[other]\r\n" ZI "=1")), kNotFoundText);
}

TEST(QueryCode, SeesAnEditAtTheNextQuery) {
    const TempDir dir;
    const auto table = dir.Write("MB.ini", "[haoma]\r\n" ZI "=1\r\n");
    EXPECT_EQ(QueryCode(ZI, table), "1");
    // The rewrite shows at the next query, so nothing read from the earlier file is kept.
    dir.Write("MB.ini", "[haoma]\r\n" ZI "=2\r\n");
    EXPECT_EQ(QueryCode(ZI, table), "2");
    std::filesystem::remove(table);
    EXPECT_EQ(QueryCode(ZI, table), kNotFoundText);
}

TEST(QueryCode, CutsALongValue) {
    const TempDir dir;
    const auto table = dir.Write("MB.ini", "[haoma]\r\n" ZI "=" + std::string(5000, '1') + "\r\n" QI "=" +
                                               std::string(2046, '1') + ZI "\r\n");
    // The answer is cut to 2047 bytes; QI's 2048-byte value would end halfway through ZI, so the
    // whole two-byte character goes and 2046 ones remain.
    EXPECT_EQ(QueryCode(ZI, table), std::string(2047, '1'));
    EXPECT_EQ(QueryCode(QI, table), std::string(2046, '1'));
}

// The build puts the shipped table beside this test program.
TEST(QueryCode, FindsTheTableBesideTheProgramFromAnyWorkingDirectory) {
    EXPECT_EQ(lookup::CodeTablePath(),
              std::filesystem::path(platform::ProgramFileName()).replace_filename("MB.ini"));
    const TempDir elsewhere;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.path());
    // A decoy answering "wrong" sits in the working directory; getting "47447" shows the table
    // beside the program was read instead.
    elsewhere.Write("MB.ini", "[haoma]\r\n\xBA\xC3=wrong\r\n");
    const auto answer = QueryCode("\xBA\xC3");  // 好
    std::filesystem::current_path(before);
    EXPECT_EQ(answer, "47447");
}

// When the program's own name cannot be had, CodeTablePath() is empty, and
// the query never falls back on a table in the working directory.
TEST(QueryCode, AnEmptyTablePathReadsNoTable) {
    const TempDir elsewhere;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.path());
    elsewhere.Write("MB.ini", "[haoma]\r\n" ZI "=wrong\r\n");
    // With an empty path the decoy is still not read.
    const auto nameless = QueryCode(ZI, std::filesystem::path());
    const auto empty = QueryCode("", std::filesystem::path());
    std::filesystem::current_path(before);
    EXPECT_EQ(nameless, kNotFoundText);
    EXPECT_EQ(empty, std::nullopt);
}

}  // namespace
