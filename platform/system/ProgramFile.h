// SPDX-License-Identifier: MIT
// The running program's own file name and directory.
#pragma once

#include <filesystem>

namespace platform {

// The full file name of the running program, as the operating system reports
// it for the program's own module; empty if it cannot be had. No length limit.
std::filesystem::path ProgramFileName();

// `fileName` cut right after its last directory separator (on Windows a
// backslash or a colon, elsewhere a slash), which stays as its last character.
// A name with no separator yields an empty text.
std::filesystem::path::string_type DirectoryPart(const std::filesystem::path::string_type& fileName);

}  // namespace platform
