#include "platform/system/FileBytes.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using testing_support::TempDir;

TEST(FileBytes, ReadsEveryByte) {
    const TempDir dir;
    std::string bytes;
    for (int i = 0; i < (3 << 20); ++i) bytes += static_cast<char>(i * 7 % 256);
    EXPECT_EQ(platform::ReadRegularFile(dir.Write("big", bytes))->View(), bytes);
    EXPECT_EQ(platform::ReadRegularFile(dir.Write("empty", ""))->View(), "");
}

TEST(FileBytes, RefusesWhatIsNotAFile) {
    const TempDir dir;
    EXPECT_FALSE(platform::ReadRegularFile(dir.path() / "absent"));
    EXPECT_FALSE(platform::ReadRegularFile(dir.path()));
}

#ifndef _WIN32

TEST(FileBytes, RefusesDevicesAndFifosWithoutBlocking) {
    const TempDir dir;
    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(platform::ReadRegularFile(fifo));
    EXPECT_FALSE(platform::ReadRegularFile("/dev/zero"));
    const auto link = dir.path() / "zero";
    std::filesystem::create_symlink("/dev/zero", link);
    EXPECT_FALSE(platform::ReadRegularFile(link));
}

TEST(FileBytes, FollowsALinkToAFile) {
    const TempDir dir;
    std::filesystem::create_symlink(dir.Write("table", "abc"), dir.path() / "link");
    EXPECT_EQ(platform::ReadRegularFile(dir.path() / "link")->View(), "abc");
}

TEST(FileBytes, RefusesAnUnreadableFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const TempDir dir;
    const auto file = dir.Write("secret", "abc");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    EXPECT_FALSE(platform::ReadRegularFile(file));
}

TEST(FileBytes, LeavesNoFileOpen) {
    const TempDir dir;
    const auto file = dir.Write("table", "abc");
    const auto count = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    };
    const auto before = count();
    for (int i = 0; i < 100; ++i) {
        platform::ReadRegularFile(file);
        platform::ReadRegularFile(dir.path());
        platform::ReadRegularFile("/dev/zero");
    }
    EXPECT_EQ(count(), before);
}

#endif

}  // namespace
