// SPDX-License-Identifier: MIT
// The code table lookup: one typed text in, the text the result label shows out.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lookup {

// "没有这个字", a carriage return, "请等待更新": code page 936, 21 bytes.
inline constexpr std::string_view kNotFoundText =
    "\xC3\xBB\xD3\xD0\xD5\xE2\xB8\xF6\xD7\xD6\r\xC7\xEB\xB5\xC8\xB4\xFD\xB8\xFC\xD0\xC2";

// The code table's file name and the section that holds the codes.
inline constexpr std::string_view kTableFileName = "MB.ini";
inline constexpr std::string_view kTableSection = "haoma";

// The code table beside the running program: the directory part of its own
// file name followed by "MB.ini". An empty path when that name cannot be had
// or has no directory part: a bare "MB.ini" would be looked for in the
// working directory.
std::filesystem::path CodeTablePath();

// Looks `text` (code page 936 bytes, taken whole: no trimming, no splitting)
// up in section "haoma" of `table`. Returns std::nullopt for an empty text,
// without touching any file. Otherwise returns, as code page 936 bytes, the
// value stored for that key (cut to 2047 bytes), or kNotFoundText when the
// file, the section or the key is missing, the file cannot be read or `table`
// is empty. The file is read afresh on every call and closed before it
// returns.
std::optional<std::string> QueryCode(std::string_view text, const std::filesystem::path& table);

// The same query against the table beside the running program,
// CodeTablePath().
std::optional<std::string> QueryCode(std::string_view text);

}  // namespace lookup
