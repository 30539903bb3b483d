// SPDX-License-Identifier: MIT
// Unicode's encodings: UTF-8 decoded and written, UTF-16 read, and on Windows
// its UTF-16 strings to and from UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A character of UTF-8: its code point and the number of bytes it takes.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;
};

// DecodeUtf8's way for a text that starts with a byte above ASCII, beyond the
// three-byte characters of Chinese text.
Utf8Char DecodeUtf8Other(std::string_view text);

// The well-formed UTF-8 character that starts `text`, 1 to 4 bytes; length 0
// where none does (an empty text, a stray byte, an overlong form, a
// surrogate, anything past U+10FFFF, a character cut short).
inline Utf8Char DecodeUtf8(std::string_view text) {
    if (text.empty()) return {};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (byte(0) < 0x80) return {byte(0), 1};
    // E1..EC, EE and EF: any two continuation bytes make a character of the
    // basic plane that is neither overlong nor a surrogate.
    if (byte(0) >= 0xE1 && byte(0) <= 0xEF && byte(0) != 0xED && text.size() >= 3 &&
        (byte(1) & 0xC0) == 0x80 && (byte(2) & 0xC0) == 0x80)
        return {static_cast<char32_t>((byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F)), 3};
    return DecodeUtf8Other(text);
}

// Appends code point `c` (at most U+10FFFF, no surrogate) to `out` as UTF-8.
// Inline: it runs for each character of a UTF-16 table that a query reads.
inline void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};  // by the number of bytes after it
    const int tail = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    out += static_cast<char>(kLead[tail] | (c >> (6 * tail)));
    for (int i = tail - 1; i >= 0; --i) out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}

enum class Utf16Order { LittleEndian, BigEndian };

// UTF-16 bytes in the given order (no byte-order mark) to UTF-8, each unpaired
// surrogate becoming U+FFFD; an odd last byte is dropped.
std::string Utf16ToUtf8Replacing(std::string_view bytes, Utf16Order order);

// The start of a block of a text read as a stream, as UTF-8: as far as its
// characters are whole and valid. The bytes after `taken` start with a
// character that is none, or with one that the next block may finish.
struct DecodedPrefix {
    std::string utf8;
    std::size_t taken = 0;
};

// UTF-16 bytes in the given order, up to an unpaired surrogate, or to an odd
// last byte or a last high surrogate, which the next block may pair.
DecodedPrefix Utf16ToUtf8Prefix(std::string_view bytes, Utf16Order order);

#ifdef _WIN32
// UTF-8 as Windows' UTF-16, invalid UTF-8 becoming U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
// Windows' UTF-16 as UTF-8, each unpaired surrogate becoming U+FFFD.
std::string Utf8FromWide(std::wstring_view text);
// Windows' UTF-16 as UTF-8 up to its first unpaired surrogate, `taken` in
// UTF-16 units.
DecodedPrefix Utf8PrefixFromWide(std::wstring_view text);
#endif

}  // namespace platform
