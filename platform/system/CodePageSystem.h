// SPDX-License-Identifier: MIT
// Code page 936 alone, as the system's converter has it: Windows' own on
// Windows; on Linux glibc's, with the user-defined areas that Windows gives
// private use characters. The conversions of CodePage.h use these and take
// GB 18030 beyond them; the tests call them to compare the system's code page
// 936 with Windows' own, character by character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 to code page 936; std::nullopt where `text` is not valid UTF-8 or
// holds a character that code page 936 has no bytes for.
std::optional<std::string> SystemUtf8ToCp936(std::string_view text);

// Code page 936 to UTF-8; std::nullopt where `text` holds bytes that make no
// code page 936 character.
std::optional<std::string> SystemCp936ToUtf8(std::string_view text);

}  // namespace platform
