// Reading a whole file, safely, for the profile reader.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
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

// How often a read that another process tore (the file changed while it was
// read) is tried again before the last attempt is taken as it is.
inline constexpr int kReadAttempts = 4;

// The whole content of the regular file `path`, or std::nullopt when it is
// missing, unreadable, or not a regular file (a directory, a FIFO, a device,
// or a link to one). Never blocks on the file and never reads more than the
// size the file had when it was opened, so a file that grows while it is read
// costs no more than it did. The file is closed before this returns.
std::optional<FileBytes> ReadRegularFile(const std::filesystem::path& path);

}  // namespace platform
