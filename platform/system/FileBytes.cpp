// SPDX-License-Identifier: MIT
#include "platform/system/FileBytes.h"

#include "platform/system/Utf.h"

#ifdef _WIN32
#include <windows.h>
#include <algorithm>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#endif

namespace platform {

namespace {

// How often a read that another process tore (the file changed while it was
// read) is tried again before the last attempt is taken as it is.
constexpr int kReadAttempts = 4;

// What identifies one state of a file: if it is the same before and after a
// read, no writer tore that read. `modified` is the last write time, in 100 ns
// units on Windows and in nanoseconds elsewhere.
struct Stamp {
    unsigned long long size = 0;
    long long modified = 0;
    bool operator==(const Stamp&) const = default;
};

#ifdef _WIN32
using Native = HANDLE;
#else
using Native = int;
#endif

// An open file, closed when this goes.
class File {
public:
    explicit File(Native file) : file_(file) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    Native get() const { return file_; }
    ~File() {
#ifdef _WIN32
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
#else
        if (file_ >= 0) ::close(file_);
#endif
    }

private:
    Native file_;
};

#ifdef _WIN32

// The stamp of an open file, if it is a regular one.
std::optional<Stamp> StampOf(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    const auto modified = (static_cast<long long>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                          info.ftLastWriteTime.dwLowDateTime;
    return Stamp{(static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow, modified};
}

#else

std::string ErrnoText() {
    return SystemErrorText(static_cast<unsigned long>(errno));
}

std::optional<Stamp> StampOf(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return Stamp{static_cast<unsigned long long>(st.st_size),
                 st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

std::optional<Stamp> StampOf(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return StampOf(st);
}

#endif

// Reads the whole of `file`, whose stamp was `before` when it was opened
// (std::nullopt for what is not a regular file); `torn` tells whether the
// file changed while it was read.
std::optional<FileBytes> ReadStamped(const File& file, const std::optional<Stamp>& before,
                                     std::uint64_t maxSize, bool& torn, std::string& why) {
    if (!before) return why = "not a regular file", std::nullopt;
    if (before->size > maxSize || before->size > SIZE_MAX) return why = LargerThan(maxSize), std::nullopt;
    const auto size = static_cast<std::size_t>(before->size);
    auto data = std::make_unique_for_overwrite<char[]>(size);
    std::size_t got = 0;
    while (got < size) {
#ifdef _WIN32
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - got, 1u << 30));
        DWORD n = 0;
        if (!ReadFile(file.get(), data.get() + got, want, &n, nullptr))
            return why = SystemErrorText(GetLastError()), std::nullopt;
#else
        const ssize_t n = ::read(file.get(), data.get() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return why = ErrnoText(), std::nullopt;
#endif
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    const auto after = StampOf(file.get());
    torn = !after || *after != *before || got != size;
    return FileBytes(std::move(data), got);
}

// One attempt; `torn` tells whether the file changed while it was read.
std::optional<FileBytes> ReadOnce(const std::filesystem::path& path, std::uint64_t maxSize, bool& torn,
                                  std::string& why) {
#ifdef _WIN32
    const std::wstring name = OpenableName(path);
    // Sharing everything: an editor may save the table while we read it.
    const File file(CreateFileW(name.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // a folder cannot be opened so: it is no file rather than a denied one
        const DWORD attributes = GetFileAttributesW(name.c_str());
        why = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                  ? "not a regular file"
                  : SystemErrorText(error);
        return std::nullopt;
    }
    return ReadStamped(file, StampOf(file.get()), maxSize, torn, why);
#else
    // The type is checked before the file is opened: opening alone has
    // effects on what is not a regular file (a FIFO's waiting writer goes on,
    // a device starts or resets).
    struct stat named;
    if (::stat(path.c_str(), &named) != 0) return why = ErrnoText(), std::nullopt;
    if (!S_ISREG(named.st_mode)) return why = "not a regular file", std::nullopt;
    // O_NONBLOCK: should the name be given to a FIFO between the check and the
    // open, the open must not wait for a writer.
    const File file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat opened;
    if (file.get() < 0 || ::fstat(file.get(), &opened) != 0) return why = ErrnoText(), std::nullopt;
    // Another file took the name between the check and the open (an editor
    // that saves by renaming a new file over the old): read it again.
    if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
        torn = true;
        return FileBytes();
    }
    return ReadStamped(file, StampOf(opened), maxSize, torn, why);
#endif
}

}  // namespace

#ifdef _WIN32

std::wstring OpenableName(const std::filesystem::path& path) {
    const std::wstring& name = path.native();
    // "\\?\" and "\\.\" names are taken as they are.
    if (name.starts_with(L"\\\\?\\") || name.starts_with(L"\\\\.\\")) return name;
    // Asked for no buffer, the call gives the size needed with the terminating zero.
    std::wstring full(GetFullPathNameW(name.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD n = GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size() || n < MAX_PATH) return name;
    full.resize(n);
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
    return name;
}

#endif

std::optional<FileBytes> ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxSize,
                                         std::string* why) {
    std::optional<FileBytes> bytes;
    std::string reason;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        bool torn = false;
        bytes = ReadOnce(path, maxSize, torn, reason);
        if (!bytes || !torn) break;
    }
    if (!bytes && why) *why = std::move(reason);
    return bytes;
}

std::string LargerThan(std::uint64_t maxSize) {
    const bool gib = maxSize >= (std::uint64_t{1} << 30) && maxSize % (std::uint64_t{1} << 30) == 0;
    return "larger than " + std::to_string(maxSize >> (gib ? 30 : 20)) + (gib ? " GiB" : " MiB");
}

std::string SystemErrorText(unsigned long code) {
#ifdef _WIN32
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring_view words(text, n);
    // the system's words end with a line break, and some with a blank
    words = words.substr(0, words.find_last_not_of(L"\r\n ") + 1);
    const std::string utf8 = Utf8FromWide(words);
    LocalFree(text);
    return utf8.empty() ? "error " + std::to_string(code) : utf8;
#else
    return std::strerror(static_cast<int>(code));
#endif
}

}  // namespace platform
