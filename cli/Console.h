// SPDX-License-Identifier: MIT
// The console's edge. Inside the program every text is UTF-8; here it meets
// what the system hands over and takes: on Linux bytes, which are UTF-8; on
// Windows UTF-16 arguments, and a console that is read and written as UTF-16
// (redirected input and output stay UTF-8 bytes).
#pragma once

#include <cstddef>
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
    Output() { buffer_.reserve(2 * kFlushSize); }
    ~Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Adds whole characters; throws OutputError.
    void Add(std::string_view text) {
        buffer_ += text;
        if (buffer_.size() >= kFlushSize) Flush();
    }
    void Flush();

private:
    static constexpr std::size_t kFlushSize = std::size_t{1} << 16;
    std::string buffer_;
};

// One line of UTF-8 text on standard error, the line break added.
void WriteError(std::string_view text);

// Standard input read on, UTF-8: up to `size` bytes into `buffer` (at least
// 4), 0 at its end. Throws std::runtime_error with the reason when it cannot
// be read.
std::size_t ReadInput(char* buffer, std::size_t size);

#ifdef _WIN32
std::string Utf8FromWide(std::wstring_view text);
#endif

}  // namespace cli
