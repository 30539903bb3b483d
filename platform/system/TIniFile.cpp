// SPDX-License-Identifier: MIT
#include "platform/system/TIniFile.h"

#include "platform/system/ProfileReader.h"

namespace platform {

// Hands kBufferSize to ReadProfileString, so the result is at most 2047 bytes and never ends
// inside a double-byte character.
std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view defaultText) const {
    return ReadProfileString(section, ident, defaultText, kBufferSize, fileName_);
}

}  // namespace platform
