// SPDX-License-Identifier: MIT
#include "platform/system/CodePageSystem.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#endif

#include "platform/system/Utf.h"

namespace platform {

#ifdef _WIN32

namespace {

constexpr UINT kCodePage936 = 936;

// Bytes of code page `cp` as UTF-16; std::nullopt where they make no
// character. No character takes fewer bytes than UTF-16 units.
std::optional<std::wstring> ToWide(std::string_view text, UINT cp) {
    if (text.empty()) return std::wstring();
    std::wstring wide(text.size(), L'\0');
    const int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                      wide.data(), static_cast<int>(wide.size()));
    if (n <= 0) return std::nullopt;
    wide.resize(static_cast<std::size_t>(n));
    return wide;
}

// UTF-16 as code page 936, at most two bytes a unit; std::nullopt where a
// character has no form there. No best fit: a character without a form of
// its own must fail, not become a look-alike that might match another key.
std::optional<std::string> ToCp936(std::wstring_view wide) {
    if (wide.empty()) return std::string();
    std::string out(2 * wide.size(), '\0');
    BOOL usedDefault = FALSE;
    const int n =
        WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                            out.data(), static_cast<int>(out.size()), nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace

std::optional<std::string> SystemUtf8ToCp936(std::string_view text) {
    const auto wide = ToWide(text, CP_UTF8);
    return wide ? ToCp936(*wide) : std::nullopt;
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
    std::optional<std::string> operator()(std::string_view text) const {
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

private:
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

// Code page 936's user-defined areas, which Windows gives the private use
// characters from U+E000 on and glibc leaves out: AAA1 to AFFE, then F8A1 to
// FEFE, then A140 to A7A0 (7F left out), each area row by row. The codes, in
// the order of their characters.
constexpr char32_t kUserDefinedFirst = 0xE000;
constexpr char32_t kUserDefinedLast = 0xE765;
constexpr auto kUserDefinedCodes = [] {
    std::array<std::uint16_t, kUserDefinedLast - kUserDefinedFirst + 1> codes{};
    std::size_t next = 0;
    const auto area = [&](unsigned firstLead, unsigned lastLead, unsigned firstTrail, unsigned lastTrail) {
        for (unsigned lead = firstLead; lead <= lastLead; ++lead)
            for (unsigned trail = firstTrail; trail <= lastTrail; ++trail)
                if (trail != 0x7F) codes[next++] = static_cast<std::uint16_t>(lead << 8 | trail);
    };
    area(0xAA, 0xAF, 0xA1, 0xFE);
    area(0xF8, 0xFE, 0xA1, 0xFE);
    area(0xA1, 0xA7, 0x40, 0xA0);
    return codes;
}();

}  // namespace

std::optional<std::string> SystemUtf8ToCp936(std::string_view text) {
    // glibc's code page 936 drops tag characters (U+E0000 to U+E007F) without
    // a word instead of failing on them: "好" and a tag would become "好", and
    // match that key. Code page 936 has no character beyond the basic plane,
    // whose UTF-8 starts with F0 to F4.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xF0; }))
        return std::nullopt;
    thread_local const Iconv cp936("CP936", "UTF-8");
    if (auto bytes = cp936(text)) return bytes;
    const Utf8Char c = DecodeUtf8(text);
    if (c.length != text.size() || c.code < kUserDefinedFirst || c.code > kUserDefinedLast)
        return std::nullopt;
    const std::uint16_t code = kUserDefinedCodes[c.code - kUserDefinedFirst];
    return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

std::optional<std::string> SystemCp936ToUtf8(std::string_view text) {
    thread_local const Iconv utf8("UTF-8", "CP936");
    if (auto out = utf8(text)) return out;
    if (text.size() != 2) return std::nullopt;
    const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(text[0]) << 8 |
                                                 static_cast<unsigned char>(text[1]));
    const auto found = std::find(kUserDefinedCodes.begin(), kUserDefinedCodes.end(), code);
    if (found == kUserDefinedCodes.end()) return std::nullopt;
    std::string out;
    AppendUtf8(out, kUserDefinedFirst + static_cast<char32_t>(found - kUserDefinedCodes.begin()));
    return out;
}

#endif

}  // namespace platform
