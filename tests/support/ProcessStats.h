// SPDX-License-Identifier: MIT
// What this process holds, for tests that check nothing piles up: open file
// descriptors and memory, as Linux reports them in /proc/self; on Windows the
// open handles. Elsewhere every figure is -1.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max stay callable
#endif
#include <windows.h>
#endif

namespace testing_support {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
inline long StatusKb(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.size() > field.size() && line.compare(0, field.size(), field) == 0 &&
            line[field.size()] == ':')
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

// The number of file descriptors (on Windows: handles) open in this process,
// or -1.
inline long OpenDescriptors() {
#ifdef _WIN32
    // A process always holds some handles: Wine, which counts none, says 0.
    DWORD handles = 0;
    if (!GetProcessHandleCount(GetCurrentProcess(), &handles) || handles == 0) return -1;
    return static_cast<long>(handles);
#endif
    std::error_code error;
    std::filesystem::directory_iterator fds("/proc/self/fd", error);
    if (error) return -1;
    return static_cast<long>(std::distance(fds, std::filesystem::directory_iterator()));
}

// Whether the resident size tells anything about the program's own memory:
// not under AddressSanitizer, whose quarantine keeps freed blocks resident
// for a while, nor under valgrind, whose translated code grows with every
// path run. Both find leaks their own way.
inline bool ResidentSizeIsMeaningful() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#endif
#endif
    const char* preload = std::getenv("LD_PRELOAD");
    return !(preload && std::string_view(preload).find("vgpreload") != std::string_view::npos);
}

// Aborts the whole test program, saying what hung, if it is still alive
// `limit` after it was made. The limits are generous: a slow machine, a
// sanitizer or valgrind must never trip them; a hang always does.
class Watchdog {
public:
    Watchdog(std::string what, std::chrono::seconds limit)
        : what_(std::move(what)), limit_(limit), thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void Watch() {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, limit_, [this] { return done_; })) return;
        std::fprintf(stderr, "hung for more than %lld s: %s\n", static_cast<long long>(limit_.count()),
                     what_.c_str());
        std::abort();
    }

    std::string what_;
    std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace testing_support
