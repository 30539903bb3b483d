// SPDX-License-Identifier: MIT
#include "platform/system/ProgramFile.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {

std::filesystem::path ProgramFileName() {
    // The name can be longer than any fixed buffer (a deep install folder), so
    // the buffer grows until the whole name fits.
    std::filesystem::path::string_type name(260, '\0');
    for (;;) {
#ifdef _WIN32
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        if (n < name.size()) {
            name.resize(n);
            return name;
        }
#else
        const ssize_t n = ::readlink("/proc/self/exe", name.data(), name.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < name.size()) {
            name.resize(static_cast<std::size_t>(n));
            return name;
        }
#endif
        name.resize(name.size() * 2);
    }
}

std::filesystem::path::string_type DirectoryPart(const std::filesystem::path::string_type& fileName) {
    for (auto end = fileName.size(); end > 0; --end)
        if (IsDirectorySeparator(static_cast<char32_t>(fileName[end - 1]))) return fileName.substr(0, end);
    return {};
}

}  // namespace platform
