// SPDX-License-Identifier: MIT
#include "platform/system/CodePage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#include <cerrno>
#endif

namespace platform {

namespace {

enum class Encoding { Cp936, Utf8 };

#ifdef _WIN32

constexpr UINT kCodePage936 = 936;

// Windows converts through UTF-16; both steps refuse what they cannot carry.
std::optional<std::wstring> ToWide(std::string_view text, Encoding from) {
    if (text.empty()) return std::wstring();
    const UINT cp = from == Encoding::Utf8 ? CP_UTF8 : kCodePage936;
    const int in = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, text.data(), in, nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, text.data(), in, wide.data(), n);
    return wide;
}

std::optional<std::string> FromWide(const std::wstring& wide, Encoding to) {
    if (wide.empty()) return std::string();
    const int in = static_cast<int>(wide.size());
    if (to == Encoding::Utf8) {
        const int n =
            WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), in, nullptr, 0, nullptr, nullptr);
        if (n <= 0) return std::nullopt;
        std::string out(static_cast<std::size_t>(n), '\0');
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), in, out.data(), n, nullptr, nullptr);
        return out;
    }
    // No best fit: a character without a form of its own must fail, not
    // become a look-alike that might match another key.
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, wide.data(), in, nullptr, 0,
                                      nullptr, &usedDefault);
    if (n <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(kCodePage936, WC_NO_BEST_FIT_CHARS, wide.data(), in, out.data(), n, nullptr,
                        &usedDefault);
    return out;
}

class Converter {
public:
    Converter(Encoding from, Encoding to) : from_(from), to_(to) {}
    std::optional<std::string> operator()(std::string_view text) const {
        const auto wide = ToWide(text, from_);
        if (!wide) return std::nullopt;
        return FromWide(*wide, to_);
    }

private:
    Encoding from_;
    Encoding to_;
};

#else

const char* IconvName(Encoding e) {
    return e == Encoding::Utf8 ? "UTF-8" : "CP936";
}

// Whether UTF-8 `text` holds one of Unicode's tag characters, U+E0000 to
// U+E007F (F3 A0 80 80 to F3 A0 81 BF).
bool HoldsTagCharacter(std::string_view text) {
    for (auto at = text.find("\xF3\xA0"); at != text.npos; at = text.find("\xF3\xA0", at + 1))
        if (at + 2 < text.size() && (text[at + 2] == '\x80' || text[at + 2] == '\x81')) return true;
    return false;
}

// Code page 936's user-defined areas, which Windows gives Unicode's private
// use characters from U+E000 on and glibc leaves out: AAA1 to AFFE, then
// F8A1 to FEFE (94 trail bytes A1 to FE a row), then A140 to A7A0 (96 trail
// bytes 40 to A0 a row, 7F left out), each area row by row.
constexpr char32_t kUserDefinedFirst = 0xE000;
constexpr char32_t kUserDefinedLast = 0xE765;
constexpr unsigned kHighRow = 94;               // trail bytes A1 to FE
constexpr unsigned kLowRow = 96;                // trail bytes 40 to A0 but 7F
constexpr unsigned kFirstArea = 6 * kHighRow;   // leads AA to AF
constexpr unsigned kSecondArea = 7 * kHighRow;  // leads F8 to FE

// The private use character of the code `lead` `trail`, or 0 where that is
// no user-defined code.
char32_t UserDefinedToUnicode(unsigned lead, unsigned trail) {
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

// The user-defined code, lead and trail byte, of private use character `c`
// (kUserDefinedFirst to kUserDefinedLast).
std::string UnicodeToUserDefined(char32_t c) {
    unsigned n = c - kUserDefinedFirst;
    unsigned lead, trail;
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

// A user-defined character in a text: where it starts, how many bytes it
// takes, and what it becomes in the other encoding. `at` is the text's size
// where there is none.
struct UserDefined {
    std::size_t at;
    std::size_t length;
    std::string other;
};

UserDefined FindUserDefinedCp936(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Cp936CharLength(text, i);
        if (n == 2) {
            const char32_t c = UserDefinedToUnicode(static_cast<unsigned char>(text[i]),
                                                    static_cast<unsigned char>(text[i + 1]));
            if (c != 0) {
                UserDefined found{i, 2, {}};
                AppendUtf8(found.other, c);
                return found;
            }
        }
        i += n;
    }
    return {text.size(), 0, {}};
}

UserDefined FindUserDefinedUtf8(std::string_view text) {
    // U+E000 to U+E765 are EE 80 80 to EE 9D A5.
    for (auto at = text.find('\xEE'); at != text.npos; at = text.find('\xEE', at + 1)) {
        if (Utf8CharLength(text.substr(at)) != 3) continue;
        const char32_t c = (static_cast<unsigned char>(text[at + 1]) & 0x3F) << 6 |
                           (static_cast<unsigned char>(text[at + 2]) & 0x3F) | 0xE000;
        if (c <= kUserDefinedLast) return {at, 3, UnicodeToUserDefined(c)};
    }
    return {text.size(), 0, {}};
}

class Converter {
public:
    Converter(Encoding from, Encoding to)
        : cd_(iconv_open(IconvName(to), IconvName(from))), fromUtf8_(from == Encoding::Utf8) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    std::optional<std::string> operator()(std::string_view text) const;

private:
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    std::optional<std::string> Iconv(std::string_view text) const;
    iconv_t cd_;
    bool fromUtf8_;
};

// glibc's converter, and Windows' user-defined characters between its runs.
std::optional<std::string> Converter::operator()(std::string_view text) const {
    std::string out;
    for (;;) {
        const UserDefined found = fromUtf8_ ? FindUserDefinedUtf8(text) : FindUserDefinedCp936(text);
        auto before = Iconv(text.substr(0, found.at));
        if (!before) return std::nullopt;
        out += *before;
        if (found.at == text.size()) return out;
        out += found.other;
        text.remove_prefix(found.at + found.length);
    }
}

std::optional<std::string> Converter::Iconv(std::string_view text) const {
    if (!ok()) return std::nullopt;
    // glibc's iconv drops tag characters without a word instead of failing
    // on them: "好" and a tag would become "好", and match that key. Code
    // page 936 has no form for them, as Windows' converter says.
    if (fromUtf8_ && HoldsTagCharacter(text)) return std::nullopt;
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

#endif

// Converts the whole text in one go where it can; where it cannot, converts
// one character at a time and puts `replacement` for each that fails.
std::string ConvertReplacing(std::string_view text, Encoding from, Encoding to,
                             std::string_view replacement) {
    const Converter convert(from, to);
    if (auto whole = convert(text)) return *std::move(whole);
    std::string out;
    while (!text.empty()) {
        // Each byte that starts no well-formed character becomes one replacement.
        const std::size_t n = from == Encoding::Utf8 ? std::max<std::size_t>(Utf8CharLength(text), 1)
                                                     : Cp936CharLength(text, 0);
        if (const auto one = convert(text.substr(0, n))) {
            out += *one;
            text.remove_prefix(n);
            continue;
        }
        out += replacement;
        // A code page 936 lead and trail byte that make no character: the
        // trail byte may start one of its own.
        text.remove_prefix(from == Encoding::Cp936 ? 1 : n);
    }
    return out;
}

}  // namespace

std::size_t Utf8CharLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return 1;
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
        return 0;
    if (n > text.size()) return 0;
    const auto second = static_cast<unsigned char>(text[1]);
    if (second < low || second > high) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
    return n;
}

namespace {

enum class Utf8Kind { Ascii, Utf8, Invalid };

Utf8Kind ClassifyUtf8(std::string_view bytes) {
    bool ascii = true;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8CharLength(bytes.substr(i));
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
    for (std::size_t i = 0; i < bytes.size();) {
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
    return Converter(Encoding::Cp936, Encoding::Utf8)(text);
}

std::string Cp936ToUtf8Replacing(std::string_view text) {
    return ConvertReplacing(text, Encoding::Cp936, Encoding::Utf8, "\xEF\xBF\xBD");
}

std::optional<std::string> Utf8ToCp936(std::string_view text) {
    return Converter(Encoding::Utf8, Encoding::Cp936)(text);
}

std::string Utf8ToCp936Replacing(std::string_view text) {
    return ConvertReplacing(text, Encoding::Utf8, Encoding::Cp936, "?");
}

std::string Utf16ToUtf8Replacing(std::string_view bytes, Utf16Order order) {
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return order == Utf16Order::LittleEndian ? (b << 8) | a : (a << 8) | b;
    };
    std::string out;
    out.reserve(units * 3 / 2);
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(++i) - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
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

}  // namespace platform
