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
        std::optional<std::string> one;
        if (c.length > 0) one = SystemUtf8ToCp936(text.substr(0, c.length));
        if (!one && c.length > 0)
            if (std::string bytes = Gb18030Bytes(c.code); !bytes.empty()) one = std::move(bytes);
        if (!one && !replacement) return std::nullopt;
        out += one ? *one : replacement;
        text.remove_prefix(std::max<std::size_t>(c.length, 1));
    }
    return out;
}

// Code page 936 to UTF-8, the same way.
std::optional<std::string> FromCp936(std::string_view text, const char* replacement) {
    if (auto whole = SystemCp936ToUtf8(text)) return whole;
    std::string out;
    while (!text.empty()) {
        const std::size_t n = Cp936CharLength(text, 0);
        std::optional<std::string> one = SystemCp936ToUtf8(text.substr(0, n));
        if (!one) one = Gb18030ToUtf8(text.substr(0, n));
        if (!one && !replacement) return std::nullopt;
        out += one ? *one : replacement;
        // A lead byte and what follows it that make no character: the byte
        // after the lead may start one of its own.
        text.remove_prefix(one ? n : 1);
    }
    return out;
}

enum class Utf8Kind { Ascii, Utf8, Invalid };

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

Utf8Kind ClassifyUtf8(std::string_view bytes) {
    bool ascii = true;
    for (std::size_t i = SkipAscii(bytes, 0); i < bytes.size(); i = SkipAscii(bytes, i)) {
        const std::size_t n = DecodeUtf8(bytes.substr(i)).length;
        if (n == 0) return Utf8Kind::Invalid;
        ascii = false;
        i += n;
    }
    return ascii ? Utf8Kind::Ascii : Utf8Kind::Utf8;
}

// Whether every byte of `bytes` is part of a code page 936 character: 0x80
// alone is one (the euro sign); 0xFF, and a lead byte that no trail byte
// follows, are none.
bool IsCp936Text(std::string_view bytes) {
    for (std::size_t i = SkipAscii(bytes, 0); i < bytes.size(); i = SkipAscii(bytes, i)) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const std::size_t n = Cp936CharLength(bytes, i);
        if (c == 0xFF || (n == 1 && IsCp936LeadByte(c))) return false;
        i += n;
    }
    return true;
}

}  // namespace

std::optional<FileEncoding> MarkedEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return FileEncoding::Utf16LittleEndian;
    if (bytes.starts_with("\xFE\xFF")) return FileEncoding::Utf16BigEndian;
    if (bytes.starts_with("\xEF\xBB\xBF")) return FileEncoding::Utf8Marked;
    return std::nullopt;
}

FileEncoding DetectFileEncoding(std::string_view bytes) {
    if (const auto marked = MarkedEncoding(bytes)) return *marked;
    // Each check stops at the first byte that rules its encoding out, which
    // in a table of the other encoding comes early.
    if (ClassifyUtf8(bytes) != Utf8Kind::Utf8) return FileEncoding::Cp936;
    return IsCp936Text(bytes) ? FileEncoding::Cp936OrUtf8 : FileEncoding::Utf8;
}

std::size_t MarkLength(FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::Utf16LittleEndian:
        case FileEncoding::Utf16BigEndian:
            return 2;
        case FileEncoding::Utf8Marked:
            return 3;
        default:
            return 0;
    }
}

std::optional<std::string> Cp936ToUtf8(std::string_view text) {
    return FromCp936(text, nullptr);
}

std::string Cp936ToUtf8Replacing(std::string_view text) {
    return *FromCp936(text, "\xEF\xBF\xBD");
}

DecodedPrefix Gb18030ToUtf8Prefix(std::string_view bytes, bool last) {
    std::size_t whole = 0;
    while (whole < bytes.size()) {
        if (!last && bytes.size() - whole < 4 && IsCp936LeadByte(bytes[whole])) break;
        whole += Cp936CharLength(bytes, whole);
    }
    if (auto text = Cp936ToUtf8(bytes.substr(0, whole))) return {std::move(*text), whole};
    // not valid: up to the first character that is none
    DecodedPrefix prefix;
    for (std::size_t n; prefix.taken < whole; prefix.taken += n) {
        n = Cp936CharLength(bytes, prefix.taken);
        const auto character = Cp936ToUtf8(bytes.substr(prefix.taken, n));
        if (!character) break;
        prefix.utf8 += *character;
    }
    return prefix;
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

namespace {

// Where the first unpaired surrogate of `text` is, or its size.
std::size_t FirstLoneSurrogate(std::wstring_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0xD800 || text[i] >= 0xE000) continue;
        if (text[i] >= 0xDC00 || i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] >= 0xE000)
            return i;
        ++i;
    }
    return text.size();
}

}  // namespace

// Through UTF-8, where Utf8FromWide would make a lone surrogate U+FFFD, which
// GB 18030 has bytes for.
std::optional<std::string> WideToCp936(std::wstring_view text) {
    if (FirstLoneSurrogate(text) < text.size()) return std::nullopt;
    return Utf8ToCp936(Utf8FromWide(text));
}

std::string WideToCp936Replacing(std::wstring_view text) {
    std::string out;
    for (std::size_t lone; (lone = FirstLoneSurrogate(text)) < text.size(); text.remove_prefix(lone + 1))
        out += Utf8ToCp936Replacing(Utf8FromWide(text.substr(0, lone))) + '?';
    return out + Utf8ToCp936Replacing(Utf8FromWide(text));
}

#endif

}  // namespace platform
