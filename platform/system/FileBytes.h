// SPDX-License-Identifier: MIT
// Reading a whole file, safely, for the profile reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class FileBytes {
public:
    FileBytes() = default;
    FileBytes(std::unique_ptr<char[]> data, std::size_t size) : data_(std::move(data)), size_(size) {}

    std::string_view View() const { return {data_.get(), size_}; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};

// The largest file ReadRegularFile reads unless told otherwise: 2 GiB.
inline constexpr std::uint64_t kMaxFileSize = std::uint64_t{1} << 31;

// The whole content of the regular file `path`, or std::nullopt when it is
// missing, unreadable, not a regular file (a directory, a FIFO, a device, or
// a link to one), or larger than `maxSize` bytes; then `why`, if given, tells
// which in a few words of UTF-8 ("not a regular file", "larger than 2 GiB",
// or the system's own words). What is not a regular file is never opened,
// since opening alone has effects on FIFOs and devices; a file too large is
// never allocated for. Never blocks on the file, and never reads more than
// the size it had when it was opened. A read that a writer tore is tried
// again, a few times. The file is closed before this returns. Throws
// std::bad_alloc when there is no memory for the file's size.
std::optional<FileBytes> ReadRegularFile(const std::filesystem::path& path,
                                         std::uint64_t maxSize = kMaxFileSize, std::string* why = nullptr);

// "larger than 2 GiB": the words for a file over a limit of `maxSize` bytes.
std::string LargerThan(std::uint64_t maxSize);

// The system's words for the error `code` (errno's, or on Windows
// GetLastError's), as UTF-8 on one line.
std::string SystemErrorText(unsigned long code);

#ifdef _WIN32
// The name under which CreateFileW opens `path` whatever its length. A name
// whose full form has MAX_PATH characters or more (a deep install folder)
// becomes that full form with the "\\?\" prefix that lifts the limit; the
// full form is made first because the prefix also turns off what it does
// (a relative name taken from the working directory, slashes made
// backslashes, "." and ".." resolved). Shorter names, and names that already
// have a prefix, stay as they are.
std::wstring OpenableName(const std::filesystem::path& path);
#endif

}  // namespace platform
