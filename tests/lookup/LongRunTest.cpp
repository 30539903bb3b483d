// SPDX-License-Identifier: MIT
// Many thousands of queries in one process: found, not found and empty in
// turn. After a warm-up, the open descriptors and the resident memory must
// not grow. QUORVANE_LONG_RUN_QUERIES sets the count (valgrind runs a smaller
// one).
#include "lookup/QueryCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/ProcessStats.h"
#include "support/TempDir.h"

namespace {

#define ZI "\xD7\xD6"  // 字
#define QI "\xC6\xE4"  // 其

TEST(LongRun, DescriptorsAndMemoryStayFlat) {
    const char* count = std::getenv("QUORVANE_LONG_RUN_QUERIES");
    const int queries = count ? std::atoi(count) : 10000;
    const int warmUp = std::min(300, queries / 10);
    const testing_support::TempDir dir;
    std::string content = "[haoma]\r\n";
    for (int row = 0; row < 16000; ++row)
        content += "r" + std::to_string(row) + "=" + std::to_string(row) + "\r\n";
    const auto table = dir.Write("MB.ini", content + ZI "=30407\r\n");
    const testing_support::Watchdog watchdog("the long run", std::chrono::seconds(1200));

    long fdsAtStart = 0, rssAtStart = 0;
    for (int i = 0; i < queries; ++i) {
        if (i == warmUp) {
            fdsAtStart = testing_support::OpenDescriptors();
            rssAtStart = testing_support::StatusKb("VmRSS");
        }
        switch (i % 3) {
            case 0:
                ASSERT_EQ(lookup::QueryCode(ZI, table), "30407") << "query " << i;
                break;
            case 1:
                ASSERT_EQ(lookup::QueryCode(QI, table), lookup::kNotFoundText) << "query " << i;
                break;
            case 2:
                ASSERT_EQ(lookup::QueryCode("", table), std::nullopt) << "query " << i;
                break;
        }
    }
    const long fdsAtEnd = testing_support::OpenDescriptors();
    const long rssAtEnd = testing_support::StatusKb("VmRSS");
    std::printf(
        "[ report   ] %d queries; after %d: %ld descriptors open, %ld kB resident; at the end: %ld "
        "descriptors, %ld kB\n",
        queries, warmUp, fdsAtStart, rssAtStart, fdsAtEnd, rssAtEnd);
    EXPECT_EQ(fdsAtEnd, fdsAtStart);
    // A leak of a few hundred bytes a query would show as megabytes.
    if (testing_support::ResidentSizeIsMeaningful()) {
        EXPECT_LT(rssAtEnd - rssAtStart, 4 * 1024) << "kB of resident memory gained";
    }
}

}  // namespace
