// SPDX-License-Identifier: MIT
#include "platform/system/Utf.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace platform {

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
    if (n > text.size()) return {};
    const auto second = static_cast<unsigned char>(text[1]);
    if (second < low || second > high) return {};
    char32_t c = lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {};
        c = c << 6 | (next & 0x3F);
    }
    return {c, n};
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};  // by the number of bytes after it
    const int tail = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    out += static_cast<char>(kLead[tail] | (c >> (6 * tail)));
    for (int i = tail - 1; i >= 0; --i) out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}

namespace {

// Appends the UTF-16 bytes of `bytes` to `out` as UTF-8, each unpaired
// surrogate becoming U+FFFD where `replacing`, else ending the text there;
// returns the bytes taken.
std::size_t AppendUtf16(std::string_view bytes, Utf16Order order, bool replacing, std::string& out) {
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return order == Utf16Order::LittleEndian ? (b << 8) | a : (a << 8) | b;
    };
    out.reserve(out.size() + units * 3 / 2);
    std::size_t i = 0;
    for (; i < units; ++i) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(++i) - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (!replacing) break;
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return 2 * i;
}

}  // namespace

std::string Utf16ToUtf8Replacing(std::string_view bytes, Utf16Order order) {
    std::string out;
    AppendUtf16(bytes, order, true, out);
    return out;
}

DecodedPrefix Utf16ToUtf8Prefix(std::string_view bytes, Utf16Order order) {
    DecodedPrefix prefix;
    prefix.taken = AppendUtf16(bytes, order, false, prefix.utf8);
    return prefix;
}

#ifdef _WIN32

// Without MB_ERR_INVALID_CHARS and WC_ERR_INVALID_CHARS Windows puts U+FFFD
// in place of what it cannot convert.
std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::string utf8(static_cast<std::size_t>(
                         WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                        nullptr);
    return utf8;
}

#endif

}  // namespace platform
