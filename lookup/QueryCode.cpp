// SPDX-License-Identifier: MIT
#include "lookup/QueryCode.h"

#include "platform/system/ProgramFile.h"
#include "platform/system/TIniFile.h"

namespace lookup {

std::filesystem::path CodeTablePath() {
    std::filesystem::path path(platform::DirectoryPart(platform::ProgramFileName().native()));
    // Appending only to a non-empty directory part keeps an unknown program location an empty
    // path, which QueryCode then answers with kNotFoundText.
    if (!path.empty()) path += kTableFileName;
    return path;
}

std::optional<std::string> QueryCode(std::string_view text, const std::filesystem::path& table) {
    const platform::TIniFile codes(table);
    if (text.empty()) return std::nullopt;
    // kNotFoundText is ReadString's fallback, so a missing key and an unreadable file give the
    // same text.
    return codes.ReadString(kTableSection, text, kNotFoundText);
}

std::optional<std::string> QueryCode(std::string_view text) {
    return QueryCode(text, CodeTablePath());
}

}  // namespace lookup
