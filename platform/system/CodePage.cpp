// SPDX-License-Identifier: MIT
#include "platform/system/CodePage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/system/CodePageSystem.h"
#include "platform/system/Gb18030.h"

namespace platform {

namespace {

// GB 18030's character of `code` as UTF-8, where code page 936 holds it
// under no bytes of its own: read back, it would go out as other bytes than
// it came in as (Windows' code page 936 writes U+F8F5 as FF, which GB 18030
// gives four bytes).
std::optional<std::string> Gb18030ToUtf8(std::string_view code) {
    const char32_t c = Gb18030Character(code);
    if (c == 0) return std::nullopt;
    std::string utf8;
    AppendUtf8(utf8, c);
    if (SystemUtf8ToCp936(utf8)) return std::nullopt;
    return utf8;
}

// UTF-8 to code page 936, whole where the system can, else one character at
// a time, with GB 18030 beyond code page 936; a byte that starts no
// character, or a character neither has, becomes `replacement`, or where
// there is none the whole fails.
std::optional<std::string> ToCp936(std::string_view text, const char* replacement) {
    if (auto whole = SystemUtf8ToCp936(text)) return whole;
    std::string out;
    while (!text.empty()) {
        const Utf8Char c = DecodeUtf8(text);
        std::string one;
        if (c.length > 0) one = SystemUtf8ToCp936(text.substr(0, c.length)).value_or(Gb18030Bytes(c.code));
        if (one.empty() && !replacement) return std::nullopt;
        out += one.empty() ? replacement : one;
        text.remove_prefix(std::max<std::size_t>(c.length, 1));
    }
    return out;
}

// Code page 936 to UTF-8 the same way; where there is no `replacement`, up
// to the first byte that starts no character.
DecodedPrefix FromCp936(std::string_view text, const char* replacement) {
    if (auto whole = SystemCp936ToUtf8(text)) return {std::move(*whole), text.size()};
    DecodedPrefix out;
    while (out.taken < text.size()) {
        const std::size_t n = Cp936CharLength(text, out.taken);
        std::optional<std::string> one = SystemCp936ToUtf8(text.substr(out.taken, n));
        if (!one) one = Gb18030ToUtf8(text.substr(out.taken, n));
        if (!one && !replacement) break;
        out.utf8 += one ? *one : replacement;
        // A lead byte and what follows it that make no character: the byte
        // after the lead may start one of its own.
        out.taken += one ? n : 1;
    }
    return out;
}

// Where the first byte above ASCII of `bytes` at or after `i` is, or its
// size: through a run of ASCII 32 bytes at a time, as four words whose high
// bits are tested together.
std::size_t SkipAscii(std::string_view bytes, std::size_t i) {
    for (std::uint64_t block[4]; i + sizeof block <= bytes.size(); i += sizeof block) {
        std::memcpy(block, bytes.data() + i, sizeof block);
        if ((block[0] | block[1] | block[2] | block[3]) & 0x8080808080808080) break;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
    return i;
}

// Whether each byte above ASCII of `bytes` is part of a character, where
// `length(i)` is the length of the one at `i`, or 0 where none starts there.
template <class Length>
bool AreCharacters(std::string_view bytes, Length length) {
    for (std::size_t i = SkipAscii(bytes, 0); i < bytes.size(); i = SkipAscii(bytes, i)) {
        const std::size_t n = length(i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

constexpr struct {
    std::string_view bytes;
    FileEncoding encoding;
} kMarks[] = {
    {"\xFF\xFE", FileEncoding::Utf16LittleEndian},
    {"\xFE\xFF", FileEncoding::Utf16BigEndian},
    {"\xEF\xBB\xBF", FileEncoding::Utf8Marked},
};

}  // namespace

std::optional<FileEncoding> MarkedEncoding(std::string_view bytes) {
    for (const auto& mark : kMarks)
        if (bytes.starts_with(mark.bytes)) return mark.encoding;
    return std::nullopt;
}

FileEncoding DetectFileEncoding(std::string_view bytes) {
    if (const auto marked = MarkedEncoding(bytes)) return *marked;
    // Each check stops at the first byte that rules its encoding out, which
    // in a table of the other encoding comes early.
    const auto utf8 = [&](std::size_t i) { return DecodeUtf8(bytes.substr(i)).length; };
    if (SkipAscii(bytes, 0) == bytes.size() || !AreCharacters(bytes, utf8)) return FileEncoding::Cp936;
    // 0x80 alone is a code page 936 character, the euro sign.
    const bool cp936 = AreCharacters(bytes, [&](std::size_t i) -> std::size_t {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const std::size_t n = Cp936CharLength(bytes, i);
        return c == 0xFF || (n == 1 && IsCp936LeadByte(c)) ? 0 : n;
    });
    return cp936 ? FileEncoding::Cp936OrUtf8 : FileEncoding::Utf8;
}

std::size_t MarkLength(FileEncoding encoding) {
    for (const auto& mark : kMarks)
        if (mark.encoding == encoding) return mark.bytes.size();
    return 0;
}

std::optional<std::string> Cp936ToUtf8(std::string_view text) {
    DecodedPrefix out = FromCp936(text, nullptr);
    if (out.taken < text.size()) return std::nullopt;
    return std::move(out.utf8);
}

std::string Cp936ToUtf8Replacing(std::string_view text) {
    return FromCp936(text, "\xEF\xBF\xBD").utf8;
}

DecodedPrefix Gb18030ToUtf8Prefix(std::string_view bytes, bool last) {
    std::size_t whole = 0;
    while (whole < bytes.size()) {
        if (!last && bytes.size() - whole < 4 && IsCp936LeadByte(bytes[whole])) break;
        whole += Cp936CharLength(bytes, whole);
    }
    return FromCp936(bytes.substr(0, whole), nullptr);
}

std::optional<std::string> Utf8ToCp936(std::string_view text) {
    return ToCp936(text, nullptr);
}

std::string Utf8ToCp936Replacing(std::string_view text) {
    return *ToCp936(text, "?");
}

#ifdef _WIN32

std::wstring Cp936ToWideReplacing(std::string_view text) {
    return WideFromUtf8(Cp936ToUtf8Replacing(text));
}

// Through UTF-8 as far as the first lone surrogate, which Utf8FromWide would
// make U+FFFD, a character GB 18030 has bytes for.
std::optional<std::string> WideToCp936(std::wstring_view text) {
    const DecodedPrefix utf8 = Utf8PrefixFromWide(text);
    if (utf8.taken < text.size()) return std::nullopt;
    return Utf8ToCp936(utf8.utf8);
}

std::string WideToCp936Replacing(std::wstring_view text) {
    std::string out;
    for (;;) {
        const DecodedPrefix utf8 = Utf8PrefixFromWide(text);
        out += Utf8ToCp936Replacing(utf8.utf8);
        if (utf8.taken == text.size()) return out;
        out += '?';
        text.remove_prefix(utf8.taken + 1);
    }
}

#endif

}  // namespace platform
