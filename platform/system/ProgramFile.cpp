// SPDX-License-Identifier: MIT
#include "platform/system/ProgramFile.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

std::filesystem::path ProgramFileName() {
#ifdef _WIN32
    // The name can be longer than any fixed buffer (a deep install folder), so
    // the buffer grows until the whole name fits.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (got == 0) return {};
        if (got < name.size()) {
            name.resize(got);
            return name;
        }
        name.resize(name.size() * 2);
    }
#else
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
#endif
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
