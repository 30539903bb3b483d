// SPDX-License-Identifier: MIT
#include "platform/system/Utf.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

// Needs a non-empty text, which DecodeUtf8 checks. The lead byte gives the length, and low and
// high narrow the second byte's range: after E0 a second byte below A0 would spell a code point
// under U+0800 again.
Utf8Char DecodeUtf8Other(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t n;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else
        return {};
    // A character cut short by the end of the text yields length 0, like a stray byte.
    if (n > text.size()) return {};
    const auto second = static_cast<unsigned char>(text[1]);
    if (second < low || second > high) return {};
    // 0x7F >> n keeps the lead's payload bits (0x1F, 0x0F, 0x07); C3 A9 gives 3 << 6 | 0x29 =
    // U+00E9.
    char32_t c = lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {};
        c = c << 6 | (next & 0x3F);
    }
    return {c, n};
}

namespace {

// UTF-16 bytes in the given order, as code units.
struct Utf16Units {
    std::string_view bytes;
    Utf16Order order;
    std::size_t size() const { return bytes.size() / 2; }
    char32_t operator[](std::size_t i) const {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        // In little-endian order the second byte of each pair is the high one.
        return order == Utf16Order::LittleEndian ? (b << 8) | a : (a << 8) | b;
    }
};

// Appends UTF-16 `units` to `out` as UTF-8, each unpaired surrogate becoming
// U+FFFD where `replacing`, else ending the text there; returns the units
// taken.
template <class Units>
std::size_t AppendUtf16(const Units& units, bool replacing, std::string& out) {
    const std::size_t size = units.size();
    out.reserve(out.size() + size * 3 / 2);
    std::size_t i = 0;
    for (; i < size; ++i) {
        char32_t c = units[i];
        // A high surrogate pairs only with a low one right after it; D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < size && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Stopping leaves i at the unpaired unit, so the count returned excludes it; a high
            // surrogate that is the last unit stops here too.
            if (!replacing) break;
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return i;
}

}  // namespace

std::string Utf16ToUtf8Replacing(std::string_view bytes, Utf16Order order) {
    std::string out;
    AppendUtf16(Utf16Units{bytes, order}, true, out);
    return out;
}

DecodedPrefix Utf16ToUtf8Prefix(std::string_view bytes, Utf16Order order) {
    DecodedPrefix prefix;
    // Units are two bytes each, and an odd last byte never forms a unit, so it is never counted as
    // taken.
    prefix.taken = 2 * AppendUtf16(Utf16Units{bytes, order}, false, prefix.utf8);
    return prefix;
}

#ifdef _WIN32

// Without MB_ERR_INVALID_CHARS Windows puts U+FFFD in place of what it
// cannot convert.
std::wstring WideFromUtf8(std::string_view text) {
    // The first call measures the wide length, the second fills the string.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    std::string utf8;
    // A wstring_view serves as the units directly, each wchar_t being one UTF-16 unit on Windows.
    AppendUtf16(text, true, utf8);
    return utf8;
}

DecodedPrefix Utf8PrefixFromWide(std::wstring_view text) {
    DecodedPrefix prefix;
    // Here taken counts UTF-16 units, not bytes.
    prefix.taken = AppendUtf16(text, false, prefix.utf8);
    return prefix;
}

#endif

}  // namespace platform
