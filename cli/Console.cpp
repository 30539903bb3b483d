// SPDX-License-Identifier: MIT
#include "cli/Console.h"

#include "platform/system/FileBytes.h"
#include "platform/system/Utf.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace cli {

namespace {

[[noreturn]] void EndQuietly() {
#ifndef _WIN32
    // As a reader gone away ends the programs of a pipe: by SIGPIPE, which a
    // parent may have left ignored.
    ::signal(SIGPIPE, SIG_DFL);
    ::raise(SIGPIPE);
#endif
    std::_Exit(128 + 13);
}

#ifdef _WIN32
using platform::Utf8FromWide;
using platform::WideFromUtf8;

bool IsConsole(HANDLE handle) {
    DWORD mode;
    return GetConsoleMode(handle, &mode) != 0;
}

// Writes UTF-8 text to a standard handle: to a console as UTF-16, so that
// it shows Chinese whatever its code page; elsewhere as the bytes it is.
bool WriteHandle(DWORD which, std::string_view text, DWORD& error) {
    const HANDLE handle = GetStdHandle(which);
    if (IsConsole(handle)) {
        const std::wstring wide = WideFromUtf8(text);
        for (std::size_t done = 0; done < wide.size();) {
            DWORD n = 0;
            const auto want = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 1 << 14));
            if (!WriteConsoleW(handle, wide.data() + done, want, &n, nullptr))
                return error = GetLastError(), false;
            done += n;
        }
        return true;
    }
    for (std::size_t done = 0; done < text.size();) {
        DWORD n = 0;
        const auto want = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 20));
        if (!WriteFile(handle, text.data() + done, want, &n, nullptr)) return error = GetLastError(), false;
        done += n;
    }
    return true;
}

constexpr DWORD kOutput = STD_OUTPUT_HANDLE, kError = STD_ERROR_HANDLE;

// The writer's end of a pipe whose reader has gone away.
bool IsBrokenPipe(DWORD error) {
    return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
}
#else
constexpr int kOutput = STDOUT_FILENO, kError = STDERR_FILENO;

bool IsBrokenPipe(unsigned long error) {
    return error == EPIPE;
}

// Writes all of `text` to the file descriptor `fd`.
bool WriteHandle(int fd, std::string_view text, unsigned long& error) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return error = static_cast<unsigned long>(errno), false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
#endif

}  // namespace

void Output::Write(std::string_view text) {
    unsigned long error = 0;
    if (!WriteHandle(kOutput, text, error)) {
        if (IsBrokenPipe(error)) EndQuietly();
        throw OutputError(platform::SystemErrorText(error));
    }
}

void WriteError(std::string_view text) {
    unsigned long error = 0;
    WriteHandle(kError, std::string(text) + '\n', error);
}

#ifdef _WIN32
Input::Input(const std::string& name) : owned_(name != "-") {
    handle_ = owned_ ? CreateFileW(WideFromUtf8(name).c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                     : GetStdHandle(STD_INPUT_HANDLE);
    if (handle_ == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const DWORD attributes = GetFileAttributesW(WideFromUtf8(name).c_str());
        throw InputError(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
                             ? "not a regular file"
                             : platform::SystemErrorText(error));
    }
}

Input::~Input() {
    if (owned_) CloseHandle(handle_);
}

std::size_t Input::Read(char* buffer, std::size_t size) {
    if (IsConsole(handle_)) {
        // Typed text comes as UTF-16, a character outside the BMP as two
        // units that may come in two reads: a high surrogate waits for the
        // next. Ctrl+Z ends the input, as it ends a console's.
        while (!ended_) {
            wchar_t wide[1024];
            DWORD count = pending_ ? 1 : 0;
            wide[0] = pending_;
            const auto room = static_cast<DWORD>(std::min<std::size_t>(size / 3, 1024) - count);
            DWORD n = 0;
            if (!ReadConsoleW(handle_, wide + count, room, &n, nullptr))
                throw InputError(platform::SystemErrorText(GetLastError()));
            count += n;
            std::wstring_view text(wide, count);
            if (const auto z = text.find(L'\x1A'); z != text.npos) text = text.substr(0, z), ended_ = true;
            if (n == 0) ended_ = true;
            pending_ =
                !ended_ && !text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF ? text.back() : 0;
            if (pending_) text.remove_suffix(1);
            const std::string utf8 = Utf8FromWide(text);
            std::memcpy(buffer, utf8.data(), utf8.size());
            // An empty read that is not the end: read again.
            if (!utf8.empty()) return utf8.size();
        }
        return 0;
    }
    DWORD n = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1 << 20)), &n, nullptr)) {
        const DWORD error = GetLastError();
        // The writer of a pipe has closed it: the input's end.
        if (error == ERROR_BROKEN_PIPE) return 0;
        throw InputError(platform::SystemErrorText(error));
    }
    return n;
}
#else
Input::Input(const std::string& name)
    : fd_(name == "-" ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC)), owned_(name != "-") {
    if (fd_ < 0) throw InputError(platform::SystemErrorText(static_cast<unsigned long>(errno)));
}

Input::~Input() {
    if (owned_) ::close(fd_);
}

std::size_t Input::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) throw InputError(platform::SystemErrorText(static_cast<unsigned long>(errno)));
    }
}
#endif

}  // namespace cli
