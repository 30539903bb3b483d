// SPDX-License-Identifier: MIT
#include "lookup/QueryCode.h"

#include "platform/system/ProgramFile.h"
#include "platform/system/TIniFile.h"

namespace lookup {

std::filesystem::path CodeTableBeside(const std::filesystem::path& programFile) {
    std::filesystem::path path(platform::DirectoryPart(programFile.native()));
    if (!path.empty()) path += kTableFileName;
    return path;
}

std::filesystem::path CodeTablePath() { return CodeTableBeside(platform::ProgramFileName()); }

std::optional<std::string> QueryCode(std::string_view text, const std::filesystem::path& table) {
    const platform::TIniFile codes(table);
    if (text.empty()) return std::nullopt;
    return codes.ReadString(kTableSection, text, kNotFoundText);
}

std::optional<std::string> QueryCodeBeside(std::string_view text, const std::filesystem::path& programFile) {
    const auto table = CodeTableBeside(programFile);
    if (text.empty()) return std::nullopt;
    // Never a table from the working directory in its place.
    if (table.empty()) return std::string(kNotFoundText);
    return QueryCode(text, table);
}

std::optional<std::string> QueryCode(std::string_view text) {
    return QueryCodeBeside(text, platform::ProgramFileName());
}

}  // namespace lookup
