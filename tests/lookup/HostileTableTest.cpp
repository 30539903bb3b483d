// SPDX-License-Identifier: MIT
// The lookup against tables that fight back: rewritten while it reads them,
// not files at all, enormous, gone; and against typed texts no person types.
// Every query must end in good time with the stored value or the not-found
// text, never a crash.
#include "lookup/QueryCode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ProcessStats.h"
#include "support/TempDir.h"
#include "support/TestName.h"

#ifdef __linux__
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/system/ProfileReader.h"

namespace {

using lookup::kNotFoundText;
using lookup::QueryCode;
using testing_support::TempDir;
using testing_support::Watchdog;
using namespace std::chrono_literals;
using namespace std::string_literals;

#define ZI "\xD7\xD6"  // 字
#define QI "\xC6\xE4"  // 其

// Long enough for any query to finish under a sanitizer or valgrind; short
// enough that a hang fails the test instead of the CI job.
constexpr auto kHang = 300s;

// ---------------------------------------------------------------------------
// Typed texts no person types

struct HostileKey {
    const char* name;
    std::string key;
    std::string answer;  // what QueryCode gives
};

const std::string kMegabyteOfZi = [] {
    std::string s;
    for (int i = 0; i < (1 << 19); ++i) s += ZI;
    return s;
}();

const std::string kHostileTable = "[haoma]\r\n" ZI
                                  "=30407\r\n"
                                  "\x01\x02\x1B=control\r\n"
                                  "x]=bracket\r\n"
                                  "a[b=open\r\n"
                                  "k;=semicolon\r\n"
                                  ";" ZI
                                  "=comment\r\n"
                                  "\t\x7F\t=del\r\n" +
                                  kMegabyteOfZi + "=megabyte\r\n" + std::string(1 << 20, 'A') +
                                  "=letters\r\n" + std::string(1 << 20, ' ') + "\r\n" +
                                  std::string(1 << 20, '=') +
                                  "\r\n"
                                  // a header: the section ends here
                                  "[=\r\n"
                                  "after=header\r\n";

const HostileKey kHostileKeys[] = {
    {"control characters are ordinary bytes", "\x01\x02\x1B", "control"},
    {"a delete between tabs", "\x7F", "del"},
    {"a closing bracket is ordinary", "x]", "bracket"},
    {"an opening bracket inside a key is ordinary", "a[b", "open"},
    {"a key that is an opening bracket never matches", "[", std::string(kNotFoundText)},
    {"a key that looks like the header", "[haoma]", std::string(kNotFoundText)},
    {"a semicolon after the start is ordinary", "k;", "semicolon"},
    {"a comment's text never matches", ";" ZI, std::string(kNotFoundText)},
    {"a key with '='", ZI "=30407", std::string(kNotFoundText)},
    {"a lone '='", "=", std::string(kNotFoundText)},
    {"a key ending in cr", ZI "\r", std::string(kNotFoundText)},
    {"a key ending in lf", ZI "\n", std::string(kNotFoundText)},
    {"a key spanning two lines", ZI "=30407\r\n" QI, std::string(kNotFoundText)},
    {"a nul byte", "\0"s, std::string(kNotFoundText)},
    {"a key stored a megabyte long", kMegabyteOfZi, "megabyte"},
    {"a megabyte key one character short", kMegabyteOfZi.substr(2), std::string(kNotFoundText)},
    // it stands in the megabyte line at a quarter of a million overlapping places
    {"half a megabyte key inside a megabyte line", kMegabyteOfZi.substr(0, 1 << 19),
     std::string(kNotFoundText)},
    {"a megabyte of letters in another case", std::string(1 << 20, 'a'), "letters"},
    {"a megabyte of blanks", std::string(1 << 20, ' '), std::string(kNotFoundText)},
    {"a megabyte of '='", std::string(1 << 20, '='), std::string(kNotFoundText)},
    {"a megabyte of line breaks", std::string(1 << 20, '\n'), std::string(kNotFoundText)},
    {"a blank", " ", std::string(kNotFoundText)},
    {"a key after the section's end", "after", std::string(kNotFoundText)},
};

void PrintTo(const HostileKey& k, std::ostream* os) {
    *os << k.name;
}

class HostileKeyTest : public ::testing::TestWithParam<HostileKey> {
protected:
    // Made when the suite starts, not when the program does: a test program
    // that runs only other suites must leave no folder behind.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        table_ = new std::filesystem::path(dir_->Write("MB.ini", kHostileTable));
    }
    static void TearDownTestSuite() {
        delete table_;
        delete dir_;
        dir_ = nullptr;
    }
    static inline TempDir* dir_ = nullptr;
    static inline std::filesystem::path* table_ = nullptr;
};

TEST_P(HostileKeyTest, AnswersTheValueOrNotFound) {
    const HostileKey& k = GetParam();
    const Watchdog watchdog(k.name, kHang);
    EXPECT_EQ(QueryCode(k.key, *table_), k.answer);
}

INSTANTIATE_TEST_SUITE_P(TypedTexts, HostileKeyTest, ::testing::ValuesIn(kHostileKeys),
                         [](const auto& info) { return testing_support::TestName(info.param.name); });

#ifdef __linux__

// ---------------------------------------------------------------------------
// Tables rewritten while they are read

// Version n of the table: some 256 kB of rows, then the one row asked for,
// whose value "nnnnnn:nnnnnn." tells a whole value from a cut or mixed one.
// Every version has the same size, so only the modification time tells two
// versions apart: the hardest case for noticing a torn read.
std::string VersionValue(int n) {
    char value[32];
    std::snprintf(value, sizeof value, "%06d:%06d.", n, n);
    return value;
}

std::string Version(int n) {
    std::string table = "[haoma]\r\n";
    for (int row = 0; row < 12000; ++row) {
        char line[32];
        std::snprintf(line, sizeof line, "r%06d=%06d\r\n", row, n);
        table += line;
    }
    return table + ZI "=" + VersionValue(n) + "\r\n";
}

// How the answers to queries made while the table was rewritten fell out.
struct Answers {
    int queries = 0;
    int whole = 0;     // the value of a version the file held
    int notFound = 0;  // the not-found text
    int torn = 0;      // a value cut short or made of two versions
    int wrongShape = 0;
    int backwards = 0;  // a whole value older than one answered before
    int newest = -1;
};

// Sorts `answer` into `answers`; `written` is the newest version the writer
// had begun to write when the query returned.
void Sort(const std::string& answer, int written, Answers& answers) {
    ++answers.queries;
    if (answer == kNotFoundText) {
        ++answers.notFound;
        return;
    }
    const bool shaped = answer.size() <= 14 && answer.find_first_not_of("0123456789:.") == std::string::npos;
    if (!shaped) {
        ++answers.wrongShape;
        ADD_FAILURE() << "an answer of no allowed shape: " << answer.substr(0, 64);
        return;
    }
    const int n = answer.size() == 14 ? std::atoi(answer.c_str()) : -1;
    if (n < 0 || answer != VersionValue(n) || n > written) {
        ++answers.torn;
        return;
    }
    ++answers.whole;
    if (n < answers.newest) ++answers.backwards;
    answers.newest = std::max(answers.newest, n);
}

void Report(const char* how, int rewrites, const Answers& a) {
    std::printf(
        "[ report   ] %s: %d rewrites, %d queries: %d whole values, %d not found, %d torn answers got "
        "through, %d went back to an older version\n",
        how, rewrites, a.queries, a.whole, a.notFound, a.torn, a.backwards);
}

// Rewrites the table `rewrites` times with `write(version)` while another
// thread queries it; returns how the answers fell out.
template <typename Write>
Answers QueryWhileRewriting(const std::filesystem::path& table, int rewrites, Write write) {
    std::atomic<int> written{0};
    std::atomic<bool> done{false};
    Answers answers;
    std::thread reader([&] {
        while (!done.load()) {
            const std::string answer = QueryCode(ZI, table).value_or("(nothing)");
            Sort(answer, written.load(), answers);
        }
    });
    for (int n = 1; n <= rewrites; ++n) {
        written.store(n);
        write(n);
    }
    done.store(true);
    reader.join();
    return answers;
}

constexpr int kRewrites = 3000;

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        ASSERT_GT(n, 0);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

TEST(RewrittenTable, ReplacedByRenameAlwaysGivesAVersionItHeld) {
    const TempDir dir;
    const auto table = dir.Write("MB.ini", Version(0));
    const auto next = dir.path() / "MB.ini.new";
    const Watchdog watchdog("queries while the table is renamed over", kHang);
    const Answers answers = QueryWhileRewriting(table, kRewrites, [&](int n) {
        const std::string content = Version(n);
        const int fd = ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        WriteAll(fd, content);
        ::close(fd);
        std::filesystem::rename(next, table);
    });
    Report("renamed over", kRewrites, answers);
    EXPECT_GT(answers.queries, 0);
    // The name always stands for one whole file: no query sees a table half
    // written, none sees none, and none goes back in time.
    EXPECT_EQ(answers.whole, answers.queries);
    EXPECT_EQ(answers.backwards, 0);
    EXPECT_EQ(QueryCode(ZI, table), VersionValue(kRewrites));
}

TEST(RewrittenTable, RewrittenInPlaceNeverCrashesOrHangs) {
    const TempDir dir;
    const auto table = dir.Write("MB.ini", Version(0));
    const Watchdog watchdog("queries while the table is rewritten in place", kHang);
    const Answers answers = QueryWhileRewriting(table, kRewrites, [&](int n) {
        const std::string content = Version(n);
        // Truncated, then written whole in one call: between the two the
        // file is empty, and a query may rightly find nothing.
        const int fd = ::open(table.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        WriteAll(fd, content);
        ::close(fd);
    });
    // How many torn reads slip past the size and time check depends on the
    // machine's timing, so it is reported, not held to a figure.
    Report("rewritten in place", kRewrites, answers);
    EXPECT_GT(answers.queries, 0);
    EXPECT_EQ(answers.wrongShape, 0);
    EXPECT_EQ(QueryCode(ZI, table), VersionValue(kRewrites));
}

// ---------------------------------------------------------------------------
// Tables that are not tables

// Runs `query` with a watchdog and reports the memory it took: the rise of the
// peak resident size, and what is still resident after it.
struct MemoryCost {
    long peakRiseKb;
    long residentAfterKb;
};

template <typename Query>
MemoryCost Measure(const char* what, Query query) {
    // Lowers the peak to what is resident now, where the kernel allows it.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long peakBefore = testing_support::StatusKb("VmHWM");
    const long residentBefore = testing_support::StatusKb("VmRSS");
    {
        const Watchdog watchdog(what, kHang);
        query();
    }
    const MemoryCost cost{testing_support::StatusKb("VmHWM") - std::max(peakBefore, residentBefore),
                          testing_support::StatusKb("VmRSS") - residentBefore};
    std::printf("[ report   ] %s: peak resident size rose %ld kB, %ld kB more resident afterwards\n", what,
                std::max(0L, cost.peakRiseKb), cost.residentAfterKb);
    return cost;
}

constexpr long kMegabyteKb = 1024;

TEST(NotATable, PipesDevicesAndFoldersAnswerNotFoundAtOnce) {
    const TempDir dir;
    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A writer holding the FIFO open and never writing must not stall a query either.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const auto link = dir.path() / "zero";
    std::filesystem::create_symlink("/dev/zero", link);
    for (const std::filesystem::path& table :
         {fifo, std::filesystem::path("/dev/zero"), std::filesystem::path("/dev/urandom"), link, dir.path(),
          std::filesystem::path("/proc/self/mem"), std::filesystem::path("/dev/stdin")}) {
        const auto cost =
            Measure(table.c_str(), [&] { EXPECT_EQ(QueryCode(ZI, table), kNotFoundText) << table; });
        EXPECT_LT(cost.peakRiseKb, 16 * kMegabyteKb) << table;
    }
    ::close(writer);
}

// A sparse file of `size` bytes: zeros, read as one long line, then `tail`
// at its very end. It costs no disk.
void MakeSparse(const std::filesystem::path& file, off_t size, std::string_view tail,
                std::string_view head = {}) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), size - static_cast<off_t>(tail.size())),
              static_cast<ssize_t>(tail.size()));
    ::close(fd);
}

const std::string kSectionAtTheEnd = "\r\n[haoma]\r\n" ZI "=30407";

// A table of 1 GiB, the section at its end. The whole file is read into
// memory for each query, so a query costs its size at its peak, and gives it
// back.
TEST(NotATable, AGigabyteTableIsReadAndGivenBack) {
    const TempDir dir;
    const auto table = dir.path() / "MB.ini";
    constexpr off_t kSize = off_t{1} << 30;
    MakeSparse(table, kSize, kSectionAtTheEnd);
    const auto found =
        Measure("a 1 GiB sparse table, key at its end", [&] { EXPECT_EQ(QueryCode(ZI, table), "30407"); });
    const auto missing = Measure("a 1 GiB sparse table, key not there",
                                 [&] { EXPECT_EQ(QueryCode(QI, table), kNotFoundText); });
    for (const auto& cost : {found, missing}) {
        // At most the file's size at the peak, with room for the allocator
        // and for AddressSanitizer's shadow of the buffer (an eighth of it)...
        EXPECT_LT(cost.peakRiseKb, (kSize >> 10) + (kSize >> 13) + 64 * kMegabyteKb);
        // ...and none of it kept.
        if (testing_support::ResidentSizeIsMeaningful()) {
            EXPECT_LT(cost.residentAfterKb, 64 * kMegabyteKb);
        }
    }
}

// Past the largest table read, a table is not read at all: no memory, no
// time, whatever its size says.
TEST(NotATable, ATableLargerThanTheLimitIsNotRead) {
    const TempDir dir;
    const auto table = dir.path() / "MB.ini";
    for (const off_t size : {static_cast<off_t>(platform::kTableLimits.size) + 1, off_t{1} << 40}) {
        MakeSparse(table, size, kSectionAtTheEnd);
        const auto cost =
            Measure("a sparse table past the limit", [&] { EXPECT_EQ(QueryCode(ZI, table), kNotFoundText); });
        EXPECT_LT(cost.peakRiseKb, 16 * kMegabyteKb);
    }
    // A UTF-16 table past its own, lower limit: its UTF-8 form would not fit
    // beside it. (It is read before its mark is seen, so this one costs its size.)
    const std::string utf16Tail = "\r\0[\0h\0a\0o\0m\0a\0]\0\r\0x\0=\0001\0"s;
    MakeSparse(table, static_cast<off_t>(platform::kTableLimits.utf16Size) + 2, utf16Tail, "\xFF\xFE");
    EXPECT_EQ(QueryCode("x", table), kNotFoundText);
}

// Both sides of each limit, on small files through the limits' seam.
TEST(NotATable, TheLimitsHoldOnBothSides) {
    const TempDir dir;
    const std::string cp936 = "[haoma]\r\n" ZI "=1";
    const std::string utf16 = "\xFF\xFE[\0h\0a\0o\0m\0a\0]\0\n\0W[=\0001\0"s;  // 字 is U+5B57
    const auto read = [&](const std::string& content, platform::TableLimits limits) {
        return platform::ReadProfileString("haoma", ZI, "none", 2048, dir.Write("MB.ini", content), limits);
    };
    EXPECT_EQ(read(cp936, {cp936.size(), 0}), "1");
    EXPECT_EQ(read(cp936, {cp936.size() - 1, 0}), "none");
    EXPECT_EQ(read(utf16, {utf16.size(), utf16.size()}), "1");
    EXPECT_EQ(read(utf16, {utf16.size(), utf16.size() - 1}), "none");
    EXPECT_EQ(read(utf16, {utf16.size() - 1, utf16.size()}), "none");
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVANE_UNDER_ASAN 1
#endif
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(QUORVANE_UNDER_ASAN)
// A table within the limit that this machine has no memory for answers as a
// missing one does, and takes the program down with it. Run in a child with
// its address space held to 256 MiB. (AddressSanitizer reserves far more
// address space than that for itself.)
TEST(NotATableDeathTest, ATableThereIsNoMemoryForIsNotFound) {
    if (!testing_support::ResidentSizeIsMeaningful()) GTEST_SKIP() << "valgrind keeps its own address space";
    const TempDir dir;
    const auto table = dir.path() / "MB.ini";
    MakeSparse(table, off_t{1} << 30, kSectionAtTheEnd);
    const auto queryWithLittleMemory = [&] {
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 256u << 20;
        ::setrlimit(RLIMIT_AS, &limit);
        std::_Exit(QueryCode(ZI, table) == kNotFoundText ? 0 : 1);
    };
    EXPECT_EXIT(queryWithLittleMemory(), ::testing::ExitedWithCode(0), "");
}
#endif

// 64 MiB of real rows, the asked one last.
TEST(NotATable, ALargeTableOfRows) {
    const TempDir dir;
    std::string content = "[haoma]\r\n";
    content.reserve(64 << 20);
    for (int row = 0; content.size() < (64u << 20); ++row) {
        char line[32];
        std::snprintf(line, sizeof line, "r%08d=%05d\r\n", row, row % 100000);
        content += line;
    }
    content += ZI "=30407\r\n";
    const auto table = dir.Write("MB.ini", content);
    const auto size = static_cast<long>(content.size() >> 10);
    content = std::string();
    const std::pair<std::string, std::string> queries[] = {
        {ZI, "30407"}, {QI, std::string(kNotFoundText)}, {"R00000007", "00007"}};
    for (const auto& [key, answer] : queries) {
        const auto cost =
            Measure("a 64 MiB table of rows", [&] { EXPECT_EQ(QueryCode(key, table), answer); });
        EXPECT_LT(cost.peakRiseKb, size + size / 8 + 64 * kMegabyteKb);
        if (testing_support::ResidentSizeIsMeaningful()) {
            EXPECT_LT(cost.residentAfterKb, 64 * kMegabyteKb);
        }
    }
}

TEST(NotATable, ATableRemovedBetweenQueries) {
    const TempDir dir;
    const auto table = dir.Write("MB.ini", "[haoma]\r\n" ZI "=30407\r\n");
    const Watchdog watchdog("queries on a table that comes and goes", kHang);
    for (int round = 0; round < 100; ++round) {
        ASSERT_EQ(QueryCode(ZI, table), "30407");
        std::filesystem::remove(table);
        ASSERT_EQ(QueryCode(ZI, table), kNotFoundText);
        // Back as a folder of that name, then as the table again.
        std::filesystem::create_directory(table);
        ASSERT_EQ(QueryCode(ZI, table), kNotFoundText);
        std::filesystem::remove(table);
        dir.Write("MB.ini", "[haoma]\r\n" ZI "=30407\r\n");
    }
}

// A table that is removed while a query holds it open: the query reads what
// it opened, the next one finds nothing.
TEST(NotATable, ATableRemovedWhileQueriesRun) {
    const TempDir dir;
    const auto table = dir.Write("MB.ini", Version(0));
    const Watchdog watchdog("queries on a table removed under them", kHang);
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!done.load()) {
            const auto answer = QueryCode(ZI, table);
            if (answer != kNotFoundText && answer != VersionValue(0)) ++wrong;
        }
    });
    for (int n = 0; n < 2000; ++n) {
        std::filesystem::remove(table);
        // Back whole, by a rename: the only states are gone and there.
        std::filesystem::rename(dir.Write("MB.ini.new", Version(0)), table);
    }
    done.store(true);
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

#endif  // __linux__

}  // namespace
