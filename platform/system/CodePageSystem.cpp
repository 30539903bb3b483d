// SPDX-License-Identifier: MIT
#include "platform/system/CodePageSystem.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <iconv.h>

#include <cerrno>
#endif

#include "platform/system/Utf.h"

namespace platform {

#ifdef _WIN32

namespace {

constexpr UINT kCodePage936 = 936;

// Bytes of code page `cp` as UTF-16; std::nullopt where they make no
// character.
std::optional<std::wstring> ToWide(std::string_view text, UINT cp) {
    if (text.empty()) return std::wstring();
    const int in = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, text.data(), in, nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, text.data(), in, wide.data(), n);
    return wide;
}

// UTF-16 as code page 936; std::nullopt where a character has no form
// there. No best fit: a character without a form of its own must fail, not
// become a look-alike that might match another key.
std::optional<std::string> WideToCp936(std::wstring_view wide) {
    if (wide.empty()) return std::string();
    const int in = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, wide.data(), in, nullptr, 0,
                                      nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, wide.data(), in, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

std::optional<std::string> SystemUtf8ToCp936(std::string_view text) {
    const auto wide = ToWide(text, CP_UTF8);
    return wide ? WideToCp936(*wide) : std::nullopt;
}

std::optional<std::string> SystemCp936ToUtf8(std::string_view text) {
    const auto wide = ToWide(text, kCodePage936);
    return wide ? std::optional(Utf8FromWide(*wide)) : std::nullopt;
}

#else

namespace {

// glibc's iconv, from one encoding to another, whole texts or nothing.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    std::optional<std::string> operator()(std::string_view text) const;

private:
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

// Whether UTF-8 `text` holds one of Unicode's tag characters, U+E0000 to
// U+E007F (F3 A0 80 80 to F3 A0 81 BF).
bool HoldsTagCharacter(std::string_view text) {
    for (auto at = text.find("\xF3\xA0"); at != text.npos; at = text.find("\xF3\xA0", at + 1))
        if (at + 2 < text.size() && (text[at + 2] == '\x80' || text[at + 2] == '\x81')) return true;
    return false;
}

std::optional<std::string> Iconv::operator()(std::string_view text) const {
    if (!ok()) return std::nullopt;
    // Back to the initial state: an earlier call may have failed halfway.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(text.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    std::size_t used = 0;
    // Neither encoding has shift states, so there is nothing to flush once
    // the input is used up.
    while (inLeft > 0) {
        char* dst = out.data() + used;
        std::size_t outLeft = out.size() - used;
        const std::size_t r = iconv(cd_, &in, &inLeft, &dst, &outLeft);
        used = out.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) continue;
        if (errno != E2BIG) return std::nullopt;
        out.resize(out.size() * 2);
    }
    out.resize(used);
    return out;
}

// Code page 936's user-defined areas, which Windows gives the private use
// characters from U+E000 on and glibc leaves out: AAA1 to AFFE, then F8A1 to
// FEFE (94 trail bytes A1 to FE a row), then A140 to A7A0 (96 trail bytes 40
// to A0 a row, 7F left out), each area row by row.
constexpr char32_t kUserDefinedFirst = 0xE000;
constexpr char32_t kUserDefinedLast = 0xE765;
constexpr unsigned kHighRow = 94;
constexpr unsigned kLowRow = 96;
constexpr unsigned kFirstArea = 6 * kHighRow;   // leads AA to AF
constexpr unsigned kSecondArea = 7 * kHighRow;  // leads F8 to FE

// The private use character of the code `lead` `trail`, or 0 where that is
// no user-defined code.
char32_t UserDefinedCharacter(unsigned lead, unsigned trail) {
    if (trail >= 0xA1 && trail <= 0xFE) {
        if (lead >= 0xAA && lead <= 0xAF)
            return kUserDefinedFirst + (lead - 0xAA) * kHighRow + (trail - 0xA1);
        if (lead >= 0xF8 && lead <= 0xFE)
            return kUserDefinedFirst + kFirstArea + (lead - 0xF8) * kHighRow + (trail - 0xA1);
    }
    if (lead >= 0xA1 && lead <= 0xA7 && trail >= 0x40 && trail <= 0xA0 && trail != 0x7F)
        return kUserDefinedFirst + kFirstArea + kSecondArea + (lead - 0xA1) * kLowRow + (trail - 0x40) -
               (trail > 0x7F ? 1 : 0);
    return 0;
}

// The user-defined code, lead and trail byte, of private use character `c`.
std::string UserDefinedCode(char32_t c) {
    unsigned n = c - kUserDefinedFirst, lead, trail;
    if (n < kFirstArea) {
        lead = 0xAA + n / kHighRow;
        trail = 0xA1 + n % kHighRow;
    } else if ((n -= kFirstArea) < kSecondArea) {
        lead = 0xF8 + n / kHighRow;
        trail = 0xA1 + n % kHighRow;
    } else {
        n -= kSecondArea;
        lead = 0xA1 + n / kLowRow;
        trail = 0x40 + n % kLowRow;
        if (trail >= 0x7F) ++trail;
    }
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

}  // namespace

std::optional<std::string> SystemUtf8ToCp936(std::string_view text) {
    // glibc's code page 936 drops tag characters without a word instead of
    // failing on them: "好" and a tag would become "好", and match that key.
    // Code page 936 has no form for them, as Windows' converter says.
    if (HoldsTagCharacter(text)) return std::nullopt;
    thread_local const Iconv cp936("CP936", "UTF-8");
    if (auto bytes = cp936(text)) return bytes;
    const Utf8Char c = DecodeUtf8(text);
    if (c.length != text.size() || c.code < kUserDefinedFirst || c.code > kUserDefinedLast)
        return std::nullopt;
    return UserDefinedCode(c.code);
}

std::optional<std::string> SystemCp936ToUtf8(std::string_view text) {
    thread_local const Iconv utf8("UTF-8", "CP936");
    if (auto out = utf8(text)) return out;
    const char32_t c = text.size() == 2 ? UserDefinedCharacter(static_cast<unsigned char>(text[0]),
                                                               static_cast<unsigned char>(text[1]))
                                        : 0;
    if (c == 0) return std::nullopt;
    std::string out;
    AppendUtf8(out, c);
    return out;
}

#endif

}  // namespace platform
