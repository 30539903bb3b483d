// SPDX-License-Identifier: MIT
// Conversions between UTF-8 and code page 936 (GBK), the code page of the
// code table and of every text the lookup takes and gives. Every character
// code page 936 holds keeps its own bytes (CodePageSystem.h); every other one
// takes its GB 18030 bytes, and bytes that make no code page 936 character
// are read as GB 18030 (Gb18030.h): so FE56 is U+3447, 95 34 CE 36 is
// U+20CD0, and FE51 is U+20087, written so too. Every character of Unicode
// but a few of private use has bytes. "Code page 936" below means this.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/Utf.h"

namespace platform {

constexpr bool IsCp936LeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

// The length in bytes, 1, 2 or 4, of the character that starts at `text[i]`;
// `i` is below text.size(). Code page 936's double-byte characters are a lead
// byte 81..FE, then a trail byte 40..FE other than 7F; GB 18030's four-byte
// ones a lead byte, a digit byte 30..39, a lead byte, a digit byte. Every
// other byte is a character of its own.
constexpr std::size_t Cp936CharLength(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const auto digit = [](unsigned char c) { return c >= 0x30 && c <= 0x39; };
    if (!IsCp936LeadByte(at(0)) || i + 1 >= text.size()) return 1;
    if (at(1) >= 0x40 && at(1) <= 0xFE && at(1) != 0x7F) return 2;
    return digit(at(1)) && i + 3 < text.size() && IsCp936LeadByte(at(2)) && digit(at(3)) ? 4 : 1;
}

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
// is no character.
std::optional<std::string> Cp936ToUtf8(std::string_view text);

// Code page 936 to UTF-8, each byte that starts no valid character becoming
// U+FFFD. Never fails; for showing texts whose bytes came from a file.
std::string Cp936ToUtf8Replacing(std::string_view text);

// The start of a block of GB 18030 bytes read as a stream, as UTF-8 (see
// DecodedPrefix). Unless `last`, a lead byte among the last three bytes is
// left for the next block, as it may start a character that block finishes.
DecodedPrefix Gb18030ToUtf8Prefix(std::string_view bytes, bool last);

// UTF-8 to code page 936. std::nullopt when `text` is not valid UTF-8 (a lone
// surrogate, say).
std::optional<std::string> Utf8ToCp936(std::string_view text);

// UTF-8 to code page 936, each byte of invalid UTF-8 becoming '?'. Never
// fails.
std::string Utf8ToCp936Replacing(std::string_view text);

#ifdef _WIN32
// The same conversions between code page 936 and Windows' UTF-16. A lone
// surrogate has no bytes.
std::wstring Cp936ToWideReplacing(std::string_view text);
std::optional<std::string> WideToCp936(std::wstring_view text);
std::string WideToCp936Replacing(std::wstring_view text);
#endif

}  // namespace platform
