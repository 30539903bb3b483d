// SPDX-License-Identifier: MIT
#include "platform/system/ProgramFile.h"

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
        const DWORD got = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (got == 0) return {};
#else
        const ssize_t got = ::readlink("/proc/self/exe", name.data(), name.size());
        if (got < 0) return {};
#endif
        if (static_cast<std::size_t>(got) < name.size()) {
            name.resize(static_cast<std::size_t>(got));
            return name;
        }
        name.resize(name.size() * 2);
    }
}

std::filesystem::path::string_type DirectoryPart(const std::filesystem::path::string_type& fileName) {
#ifdef _WIN32
    const std::size_t last = fileName.find_last_of(L"\\:");
#else
    const std::size_t last = fileName.find_last_of('/');
#endif
    if (last == fileName.npos) return {};
    return fileName.substr(0, last + 1);
}

}  // namespace platform
