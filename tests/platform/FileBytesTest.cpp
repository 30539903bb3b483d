// SPDX-License-Identifier: MIT
#include "platform/system/FileBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TempDir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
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

TEST(FileBytes, RefusesAFileLargerThanAsked) {
    const TempDir dir;
    const auto file = dir.Write("table", "abcd");
    EXPECT_EQ(platform::ReadRegularFile(file, 4)->View(), "abcd");
    std::string why;
    EXPECT_FALSE(platform::ReadRegularFile(file, 3, &why));
    EXPECT_EQ(why, "larger than 0 MiB");
    EXPECT_EQ(platform::LargerThan(std::uint64_t{1} << 31), "larger than 2 GiB");
    EXPECT_EQ(platform::LargerThan(std::uint64_t{800} << 20), "larger than 800 MiB");
    EXPECT_EQ(platform::ReadRegularFile(dir.Write("empty", ""), 0)->View(), "");
}

// Each tells why, in the system's words where they are its.
TEST(FileBytes, RefusesWhatIsNotAFile) {
    const TempDir dir;
    std::string why;
    EXPECT_FALSE(platform::ReadRegularFile(dir.path() / "absent", platform::kMaxFileSize, &why));
#ifdef _WIN32
    EXPECT_EQ(why, platform::SystemErrorText(ERROR_FILE_NOT_FOUND));
#else
    EXPECT_EQ(why, "No such file or directory");
#endif
    EXPECT_FALSE(platform::ReadRegularFile(dir.path(), platform::kMaxFileSize, &why));
    EXPECT_EQ(why, "not a regular file");
}

// A folder deep enough for its files' names to pass Windows' old limit of
// MAX_PATH (260) characters, made and removed the way such folders can be:
// on Windows only under their "\\?\" names.
class DeepFolder {
public:
    explicit DeepFolder(const std::filesystem::path& base) : base_(base), path_(base) {
        while (path_.native().size() < 300) {
            path_ /= u8"\u56DB\u89D2\u53F7\u7801\u6D4B\u8BD5-a-folder-name";  // 四角号码测试-...
            Make(path_);
        }
    }
    ~DeepFolder() {
        for (auto p = path_; p != base_; p = p.parent_path()) Remove(p);
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const {
        std::ofstream(Native(path_ / name), std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path_ / name;
    }
    void RemoveFile(const std::filesystem::path& name) const { Remove(path_ / name); }

private:
#ifdef _WIN32
    static std::filesystem::path Native(const std::filesystem::path& p) {
        return L"\\\\?\\" + p.native();
    }
    static void Make(const std::filesystem::path& p) {
        CreateDirectoryW(Native(p).c_str(), nullptr);
    }
    static void Remove(const std::filesystem::path& p) {
        if (!DeleteFileW(Native(p).c_str())) RemoveDirectoryW(Native(p).c_str());
    }
#else
    static std::filesystem::path Native(const std::filesystem::path& p) {
        return p;
    }
    static void Make(const std::filesystem::path& p) {
        std::filesystem::create_directory(p);
    }
    static void Remove(const std::filesystem::path& p) {
        std::filesystem::remove(p);
    }
#endif
    std::filesystem::path base_;
    std::filesystem::path path_;
};

// Where users put the program: Chinese names (四角号码.ini), deep folders.
TEST(FileBytes, ReadsFilesWithChineseAndLongNames) {
    const TempDir dir;
    EXPECT_EQ(platform::ReadRegularFile(dir.Write(u8"\u56DB\u89D2\u53F7\u7801.ini", "abc"))->View(), "abc");
    const DeepFolder deep(dir.path());
    const auto file = deep.Write("MB.ini", "[haoma]");
    ASSERT_GT(file.native().size(), 300u);
    const auto bytes = platform::ReadRegularFile(file);
    deep.RemoveFile("MB.ini");
    ASSERT_TRUE(bytes) << file;
    EXPECT_EQ(bytes->View(), "[haoma]");
}

#ifdef _WIN32

// Windows-only: without a prefix, CreateFileW refuses a name of MAX_PATH
// characters or more unless the program declares itself long-path aware.
TEST(FileBytes, OpenableNameLiftsTheLengthLimit) {
    const auto repeat = [](std::wstring_view part, std::size_t times) {
        std::wstring out;
        while (times--) out += part;
        return out;
    };
    const std::wstring deep = L"C:\\" + repeat(L"folder\\", 40);  // 283 characters
    const std::wstring cwd = std::filesystem::current_path().native();
    const std::wstring cwdDir = cwd.ends_with(L'\\') ? cwd : cwd + L'\\';
    struct Case {
        const char* name;
        std::wstring in, out;
    };
    const Case cases[] = {
        {"a short name stays", L"C:\\Q\\MB.ini", L"C:\\Q\\MB.ini"},
        {"a short relative name stays", L"MB.ini", L"MB.ini"},
        {"259 characters stay", L"C:\\" + std::wstring(256, L'a'), L"C:\\" + std::wstring(256, L'a')},
        {"260 characters get the prefix", L"C:\\" + std::wstring(257, L'a'),
         L"\\\\?\\C:\\" + std::wstring(257, L'a')},
        {"a long name gets the prefix", deep + L"MB.ini", L"\\\\?\\" + deep + L"MB.ini"},
        {"slashes and dots are resolved first", L"C:/" + repeat(L"folder/", 40) + L"x/../MB.ini",
         L"\\\\?\\" + deep + L"MB.ini"},
        {"a long relative name is made full", repeat(L"folder\\", 40) + L"MB.ini",
         L"\\\\?\\" + cwdDir + repeat(L"folder\\", 40) + L"MB.ini"},
        {"a long share name", L"\\\\server\\share\\" + repeat(L"folder\\", 40) + L"MB.ini",
         L"\\\\?\\UNC\\server\\share\\" + repeat(L"folder\\", 40) + L"MB.ini"},
        {"a prefixed name stays as it is", L"\\\\?\\" + deep + L"x\\..\\MB.ini",
         L"\\\\?\\" + deep + L"x\\..\\MB.ini"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::OpenableName(c.in), c.out) << c.name;
}

TEST(FileBytes, RefusesDevicesAndPipesWithoutBlocking) {
    EXPECT_FALSE(platform::ReadRegularFile(L"NUL"));
    EXPECT_FALSE(platform::ReadRegularFile(L"\\\\.\\NUL"));
    // A pipe whose server never writes: reading it would wait for ever.
    const std::wstring pipe = L"\\\\.\\pipe\\quorvane-test-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE server = CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                           4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(platform::ReadRegularFile(pipe));
    CloseHandle(server);
}

// Opening a file with no sharing at all succeeds only while no other handle
// to it is open.
bool NoHandleIsOpen(const std::filesystem::path& file) {
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

TEST(FileBytes, LeavesNoFileOpen) {
    const TempDir dir;
    const auto file = dir.Write("table", "abc");
    ASSERT_TRUE(NoHandleIsOpen(file));
    for (int i = 0; i < 100; ++i) {
        platform::ReadRegularFile(file);
        platform::ReadRegularFile(dir.path());
    }
    EXPECT_TRUE(NoHandleIsOpen(file));
}

// An editor may hold the table open for writing, sharing it for reading only.
TEST(FileBytes, ReadsAFileAnotherHandleIsWriting) {
    const TempDir dir;
    const auto file = dir.Write("table", "abc");
    const HANDLE writer = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const auto bytes = platform::ReadRegularFile(file);
    CloseHandle(writer);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->View(), "abc");
}

#endif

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

// A child process that opens a FIFO for writing, which waits in open() until
// a reader opens the FIFO too. It is ended when the test is done with it.
class BlockedWriter {
public:
    explicit BlockedWriter(const std::filesystem::path& fifo) : pid_(::fork()) {
        if (pid_ == 0) {
            ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
            ::_exit(0);
        }
    }
    ~BlockedWriter() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    BlockedWriter(const BlockedWriter&) = delete;
    BlockedWriter& operator=(const BlockedWriter&) = delete;

    // Whether the child waits in open() right now. A reader's open() wakes
    // it before that open() returns, so once a reader has come this is false.
    bool WaitsInOpen() const {
        std::ifstream syscall("/proc/" + std::to_string(pid_) + "/syscall");
        long number = -1;
        return syscall >> number && number == SYS_openat;
    }

    // Until the child has reached its open() and waits there.
    bool StartsWaiting() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!WaitsInOpen()) {
            if (pid_ <= 0 || ::waitpid(pid_, nullptr, WNOHANG) != 0) return false;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    pid_t pid_;
};

// Opening a FIFO is not harmless even when nothing is read: it lets a writer
// that waits for a reader go on. The table, or a link to it, is refused
// without being opened.
TEST(FileBytes, LeavesAFifoUnopened) {
    const TempDir dir;
    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto link = dir.path() / "link";
    std::filesystem::create_symlink(fifo, link);
    const BlockedWriter writer(fifo);
    ASSERT_TRUE(writer.StartsWaiting());
    EXPECT_FALSE(platform::ReadRegularFile(link));
    EXPECT_FALSE(platform::ReadRegularFile(fifo));
    EXPECT_TRUE(writer.WaitsInOpen()) << "the FIFO was opened";
}

TEST(FileBytes, FollowsALinkToAFile) {
    const TempDir dir;
    std::filesystem::create_symlink(dir.Write("table", "abc"), dir.path() / "link");
    EXPECT_EQ(platform::ReadRegularFile(dir.path() / "link")->View(), "abc");
}

// Root reads every file, so as root the reads are made by a child that has
// become the unprivileged user "nobody" (65534) first. A readable file beside
// the unreadable one shows that the folder itself can be reached.
TEST(FileBytes, RefusesAnUnreadableFile) {
    const TempDir dir;
    const auto readable = dir.Write("table", "abc");
    const auto secret = dir.Write("secret", "abc");
    std::filesystem::permissions(secret, std::filesystem::perms::none);
    // 0: as expected; 1: the unreadable file was read; 2: the readable one was not.
    const auto outcome = [&] {
        if (platform::ReadRegularFile(secret)) return 1;
        return platform::ReadRegularFile(readable) ? 0 : 2;
    };
    if (::geteuid() != 0) {
        EXPECT_EQ(outcome(), 0);
        return;
    }
    const auto asNobody = [&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
        std::_Exit(outcome());
    };
    EXPECT_EXIT(asNobody(), ::testing::ExitedWithCode(0), "")
        << "1: read the unreadable file; 2: could not "
           "read the readable one; 3: could not become nobody";
}

TEST(FileBytes, LeavesNoFileOpen) {
    const TempDir dir;
    const auto file = dir.Write("table", "abc");
    const auto count = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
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
