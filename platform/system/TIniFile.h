// SPDX-License-Identifier: MIT
// An initialization-file reader bound to one file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/system/ProfileReader.h"

namespace platform {

class TIniFile {
public:
    // Keeps the path; touches no file.
    explicit TIniFile(std::filesystem::path fileName) : fileName_(std::move(fileName)) {}

    // The value of `ident` in `section`, or `defaultText` when the file, the
    // section or the key cannot be found. Reads the file afresh each call; the
    // result is cut to fit a buffer of kBufferSize bytes with its terminating
    // zero.
    std::string ReadString(std::string_view section, std::string_view ident,
                           std::string_view defaultText) const {
        return ReadProfileString(section, ident, defaultText, kBufferSize, fileName_);
    }

    static constexpr std::size_t kBufferSize = 2048;

private:
    std::filesystem::path fileName_;
};

}  // namespace platform
