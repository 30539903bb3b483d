// SPDX-License-Identifier: MIT
// Conversions between UTF-8 and code page 936 (GBK), the code page of the
// code table and of every text the lookup takes and gives.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Code page 936's double-byte characters: a lead byte 81..FE, then a trail
// byte 40..FE other than 7F. Every other byte is a character of its own.
constexpr bool IsCp936LeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}
constexpr bool IsCp936TrailByte(unsigned char c) {
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

// The length in bytes, 1 or 2, of the code page 936 character that starts at
// `text[i]`; `i` is below text.size().
constexpr std::size_t Cp936CharLength(std::string_view text, std::size_t i) {
    return IsCp936LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                   IsCp936TrailByte(static_cast<unsigned char>(text[i + 1]))
               ? 2
               : 1;
}

// The length in bytes, 1 to 4, of the well-formed UTF-8 character that starts
// `text`, or 0 where none does (an empty text, a stray byte, an overlong
// form, a surrogate, anything past U+10FFFF, a character cut short).
std::size_t Utf8CharLength(std::string_view text);

// How a text file's bytes are to be read.
enum class FileEncoding {
    Utf16LittleEndian,  // marked FF FE
    Utf16BigEndian,     // marked FE FF
    Utf8Marked,         // marked EF BB BF
    Utf8,               // valid UTF-8, and not valid code page 936
    Cp936,              // not valid UTF-8 (or ASCII alone): code page 936
    Cp936OrUtf8,        // valid both ways: code page 936 first, then UTF-8
};

// The encoding that `bytes` names by its byte-order mark, if it starts with
// one: Utf16LittleEndian, Utf16BigEndian or Utf8Marked.
std::optional<FileEncoding> MarkedEncoding(std::string_view bytes);

// The encoding of a text file whose whole content is `bytes`. A byte-order
// mark decides. Without one, a file that is valid UTF-8 with bytes above
// ASCII but cannot be code page 936 (a lead byte with no trail byte after it,
// 0xFF) is UTF-8; one that is both is Cp936OrUtf8, since many code page 936
// pairs are also UTF-8 (驴 is C2 BF) and a UTF-8 table of words can pair up as
// code page 936 characters; anything else is code page 936. One pass.
FileEncoding DetectFileEncoding(std::string_view bytes);

// Where the text of a file of that encoding starts: after its mark.
std::size_t MarkLength(FileEncoding encoding);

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

// Appends code point `c` (at most U+10FFFF, no surrogate) to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

enum class Utf16Order { LittleEndian, BigEndian };

// UTF-16 bytes in the given order (no byte-order mark) to UTF-8, each unpaired
// surrogate becoming U+FFFD; an odd last byte is dropped.
std::string Utf16ToUtf8Replacing(std::string_view bytes, Utf16Order order);

}  // namespace platform
