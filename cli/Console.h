// SPDX-License-Identifier: MIT
// The console's edge. Inside the program every text is UTF-8; here it meets
// what the system hands over and takes: on Linux bytes, which are UTF-8; on
// Windows UTF-16 arguments, and a console that is read and written as UTF-16
// (redirected input and output stay UTF-8 bytes).
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

// Standard output could not be written (a full disk, say): the reason.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Standard output, buffered. A reader that has gone away (`| head`) ends the
// program at once and quietly, as SIGPIPE does.
class Output {
public:
    Output() = default;
    ~Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Adds whole characters; throws OutputError.
    void Add(std::string_view text) {
        if (text.size() > kRoom - size_) Flush();
        if (text.size() > kRoom) return Write(text);
        std::memcpy(buffer_.get() + size_, text.data(), text.size());
        if ((size_ += text.size()) >= kFlushSize) Flush();
    }

    // The bytes of a short text, at most kShort, that stands in a buffer
    // holding kShort bytes from its start: copied as a whole, the fast way.
    static constexpr std::size_t kShort = 16;
    void AddShort(const char* text, std::size_t size) {
        std::memcpy(buffer_.get() + size_, text, kShort);
        if ((size_ += size) >= kFlushSize) Flush();
    }

    void Flush() {
        Write({buffer_.get(), size_});
        size_ = 0;
    }

private:
    void Write(std::string_view text);

    static constexpr std::size_t kFlushSize = std::size_t{1} << 16;
    static constexpr std::size_t kRoom = kFlushSize + kShort;
    std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kRoom);
    std::size_t size_ = 0;
};

// One line of UTF-8 text on standard error, the line break added.
void WriteError(std::string_view text);

// An input that cannot be opened or read: the reason.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Standard input ("-") or the file `name` (UTF-8), read on as bytes; text
// typed at a Windows console comes as UTF-8.
class Input {
public:
    // Throws InputError.
    explicit Input(const std::string& name);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Up to `size` bytes (at least 4) into `buffer`, 0 at the end. Throws
    // InputError.
    std::size_t Read(char* buffer, std::size_t size);

private:
#ifdef _WIN32
    void* handle_;
    wchar_t pending_ = 0;  // a high surrogate typed, waiting for its pair
    bool ended_ = false;
#else
    int fd_;
#endif
    bool owned_;
};

}  // namespace cli
