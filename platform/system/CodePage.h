// Conversions between UTF-8 and code page 936 (GBK), the code page of the
// code table and of every text the lookup takes and gives.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Code page 936 to UTF-8. std::nullopt when `text` holds a byte sequence that
// is not a code page 936 character.
std::optional<std::string> Cp936ToUtf8(std::string_view text);

// Code page 936 to UTF-8, each byte that starts no valid character becoming
// U+FFFD. Never fails; for showing texts whose bytes came from a file.
std::string Cp936ToUtf8Replacing(std::string_view text);

// UTF-8 to code page 936. std::nullopt when `text` is not valid UTF-8 or holds
// a character that code page 936 cannot represent (an emoji, say).
std::optional<std::string> Utf8ToCp936(std::string_view text);

// UTF-8 to code page 936, each character without a code page 936 form, and
// each byte of invalid UTF-8, becoming '?'. Never fails.
std::string Utf8ToCp936Replacing(std::string_view text);

enum class Utf16Order { LittleEndian, BigEndian };

// UTF-16 bytes in the given order (no byte-order mark) to UTF-8, each unpaired
// surrogate becoming U+FFFD; an odd last byte is dropped.
std::string Utf16ToUtf8Replacing(std::string_view bytes, Utf16Order order);

}  // namespace platform
