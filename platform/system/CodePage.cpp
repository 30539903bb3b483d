// SPDX-License-Identifier: MIT
#include "platform/system/CodePage.h"

#include "platform/system/Gb18030Tables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#include <cerrno>
#endif

namespace platform {

namespace {

// GB 18030's four-byte codes, counted from 81 30 81 30: the basic
// multilingual plane's from 0 (gb18030::kFourByte), the other planes' in
// code point order from 90 30 81 30.
constexpr std::uint32_t kPlanesIndex = 189000;

std::uint32_t FourByteIndex(std::string_view b) {
    const auto at = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])); };
    return (((at(0) - 0x81) * 10 + (at(1) - 0x30)) * 126 + (at(2) - 0x81)) * 10 + (at(3) - 0x30);
}

std::string FourBytes(std::uint32_t index) {
    return {static_cast<char>(0x81 + index / 12600), static_cast<char>(0x30 + index / 1260 % 10),
            static_cast<char>(0x81 + index / 10 % 126), static_cast<char>(0x30 + index % 10)};
}

// The GB 18030 bytes of character `c`, one that code page 936 lacks; empty
// where GB 18030 has none (a surrogate, a private use character it leaves
// out).
std::string Gb18030Bytes(char32_t c) {
    using namespace gb18030;
    const auto two = std::lower_bound(std::begin(kTwoByte), std::end(kTwoByte), c,
                                      [](const TwoByte& t, char32_t x) { return t.character < x; });
    if (two != std::end(kTwoByte) && two->character == c)
        return {static_cast<char>(two->code >> 8), static_cast<char>(two->code & 0xFF)};
    if (c >= 0x10000) return c <= 0x10FFFF ? FourBytes(kPlanesIndex + (c - 0x10000)) : "";
    const auto run = std::upper_bound(std::begin(kFourByte), std::end(kFourByte), c,
                                      [](char32_t x, const FourByteRun& r) { return x < r.first; });
    if (run == std::begin(kFourByte) || c > std::prev(run)->last) return {};
    return FourBytes(std::prev(run)->index + (c - std::prev(run)->first));
}

// The character of GB 18030's bytes `code` (two or four of them), one that
// code page 936 cannot read; 0 where GB 18030 has none there either.
char32_t Gb18030Character(std::string_view code) {
    using namespace gb18030;
    if (code.size() == 2) {
        const auto bytes = static_cast<std::uint16_t>(static_cast<unsigned char>(code[0]) << 8 |
                                                      static_cast<unsigned char>(code[1]));
        for (const TwoByte& two : kTwoByte)
            if (two.code == bytes) return two.character;
        return 0;
    }
    if (code.size() != 4) return 0;
    const std::uint32_t index = FourByteIndex(code);
    if (index >= kPlanesIndex) return index - kPlanesIndex <= 0xFFFFF ? 0x10000 + (index - kPlanesIndex) : 0;
    for (const FourByteRun& run : kFourByte)
        if (index >= run.index && index <= run.index + (run.last - run.first))
            return run.first + (index - run.index);
    return 0;
}

// The length of the UTF-8 character that starts a text, 0 for none.
std::size_t Utf8Length(std::string_view text) {
    return DecodeUtf8(text).length;
}

// The length of the code page 936 character that starts a text.
struct Cp936Length {
    std::size_t operator()(std::string_view text) const { return Cp936CharLength(text, 0); }
};

// Converts `text` whole with `convert(text, false)`, code page 936, where it
// can; where it cannot, one character at a time (`length` tells how many
// units the one at the start of a text takes, 0 for none), each with code
// page 936 or else (where `beyond` asks for it) `convert(character, true)`,
// GB 18030, or else `replacement` for each unit that starts no character
// either has; where there is no replacement, std::nullopt.
template <class Out, class In, class Length, class Convert>
std::optional<Out> ByCharacter(In text, Length length, Convert convert, const std::optional<Out>& replacement,
                               Beyond936 beyond = Beyond936::Gb18030) {
    // Bytes of the table's encoding, not UTF-8 or UTF-16.
    constexpr bool retryAfterLead = std::is_same_v<Length, Cp936Length>;
    if (auto whole = convert(text, false)) return whole;
    Out out;
    while (!text.empty()) {
        const std::size_t n = length(text);
        std::optional<Out> one;
        if (n > 0) one = convert(text.substr(0, n), false);
        if (!one && n > 0 && beyond == Beyond936::Gb18030) one = convert(text.substr(0, n), true);
        if (!one && !replacement) return std::nullopt;
        out += one ? *one : *replacement;
        // A code page 936 lead byte and what follows it that make no
        // character: the byte after the lead may start one of its own.
        text.remove_prefix(one || !retryAfterLead ? std::max<std::size_t>(n, 1) : 1);
    }
    return out;
}

// GB 18030 beyond code page 936 for one character, as UTF-8: the character of
// `bytes`, if code page 936 has none there and `in936(utf8)` says that code
// page 936 does not hold it under other bytes either: read back, it would go
// out as other bytes than it came in as (Windows' code page 936 writes
// U+F8F5 as FF, which GB 18030 gives four bytes; GB 18030's A2E3 is the
// euro sign, 80 in code page 936, and so it is in no table here).
template <class Holds>
std::optional<std::string> Gb18030ToUtf8(std::string_view bytes, Holds in936) {
    const char32_t c = Gb18030Character(bytes);
    if (c == 0) return std::nullopt;
    std::string utf8;
    AppendUtf8(utf8, c);
    if (in936(utf8)) return std::nullopt;
    return utf8;
}

std::optional<std::string> Utf8ToGb18030(std::string_view utf8) {
    std::string bytes = Gb18030Bytes(DecodeUtf8(utf8).code);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

#ifdef _WIN32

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

// UTF-16 as code page `cp`; std::nullopt where a character has no form
// there. Code page 936 takes no best fit: a character without a form of its
// own must fail, not become a look-alike that might match another key.
std::optional<std::string> FromWide(std::wstring_view wide, UINT cp) {
    if (wide.empty()) return std::string();
    const int in = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    BOOL* const used = cp == kCodePage936 ? &usedDefault : nullptr;
    const DWORD flags = cp == kCodePage936 ? WC_NO_BEST_FIT_CHARS : WC_ERR_INVALID_CHARS;
    const int n = WideCharToMultiByte(cp, flags, wide.data(), in, nullptr, 0, nullptr, used);
    if (n <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(cp, flags, wide.data(), in, out.data(), n, nullptr, used);
    return out;
}

// A lone surrogate makes no character here (Utf8FromWide would give it U+FFFD,
// which GB 18030 has bytes for).
std::optional<std::string> WideToUtf8(std::wstring_view wide) {
    return FromWide(wide, CP_UTF8);
}

// Whether code page 936 holds the one character `utf8`.
bool In936(std::string_view utf8) {
    const auto wide = ToWide(utf8, CP_UTF8);
    return wide && FromWide(*wide, kCodePage936);
}

// The length in UTF-16 units of the character that starts `text`.
std::size_t WideCharLength(std::wstring_view text) {
    return text.size() > 1 && text[0] >= 0xD800 && text[0] < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000
               ? 2
               : 1;
}

std::optional<std::string> ToCp936(std::string_view utf8, const std::optional<std::string>& replacement,
                                   Beyond936 beyond) {
    return ByCharacter(
        utf8, Utf8Length,
        [](std::string_view text, bool gb18030) -> std::optional<std::string> {
            if (gb18030) return Utf8ToGb18030(text);
            const auto wide = ToWide(text, CP_UTF8);
            return wide ? FromWide(*wide, kCodePage936) : std::nullopt;
        },
        replacement, beyond);
}

std::optional<std::string> FromCp936(std::string_view bytes, const std::optional<std::string>& replacement,
                                     Beyond936 beyond) {
    return ByCharacter(
        bytes, Cp936Length(),
        [](std::string_view text, bool gb18030) -> std::optional<std::string> {
            if (gb18030) return Gb18030ToUtf8(text, In936);
            const auto wide = ToWide(text, kCodePage936);
            return wide ? WideToUtf8(*wide) : std::nullopt;
        },
        replacement, beyond);
}

std::optional<std::string> WideToCp936(std::wstring_view wide,
                                       const std::optional<std::string>& replacement) {
    return ByCharacter(
        wide, WideCharLength,
        [](std::wstring_view text, bool gb18030) -> std::optional<std::string> {
            if (!gb18030) return FromWide(text, kCodePage936);
            const auto utf8 = WideToUtf8(text);
            return utf8 ? Utf8ToGb18030(*utf8) : std::nullopt;
        },
        replacement);
}

#else

// glibc's iconv, from one encoding to another, whole texts or nothing.
class Iconv {
public:
    Iconv(const char* to, const char* from)
        : cd_(iconv_open(to, from)), toCp936_(std::string_view(to) == "CP936") {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    std::optional<std::string> operator()(std::string_view text) const;

private:
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
    bool toCp936_;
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
    // glibc's code page 936 drops tag characters without a word instead of
    // failing on them: "好" and a tag would become "好", and match that key.
    // Code page 936 has no form for them, as Windows' converter says.
    if (toCp936_ && HoldsTagCharacter(text)) return std::nullopt;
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

std::optional<std::string> ToCp936(std::string_view utf8, const std::optional<std::string>& replacement,
                                   Beyond936 beyond) {
    const Iconv cp936("CP936", "UTF-8");
    return ByCharacter(
        utf8, Utf8Length,
        [&](std::string_view text, bool gb18030) -> std::optional<std::string> {
            if (gb18030) return Utf8ToGb18030(text);
            if (auto bytes = cp936(text)) return bytes;
            const Utf8Char one = DecodeUtf8(text);
            const char32_t c = one.length == text.size() ? one.code : 0;
            if (c >= kUserDefinedFirst && c <= kUserDefinedLast) return UserDefinedCode(c);
            return std::nullopt;
        },
        replacement, beyond);
}

std::optional<std::string> FromCp936(std::string_view bytes, const std::optional<std::string>& replacement,
                                     Beyond936 beyond) {
    const Iconv cp936("UTF-8", "CP936");
    return ByCharacter(
        bytes, Cp936Length(),
        [&](std::string_view text, bool gb18030) -> std::optional<std::string> {
            if (gb18030)
                // The tables hold only characters that glibc's code page 936 lacks.
                return Gb18030ToUtf8(text, [](std::string_view) { return false; });
            if (auto utf8 = cp936(text)) return utf8;
            if (text.size() != 2) return std::nullopt;
            const char32_t c = UserDefinedCharacter(static_cast<unsigned char>(text[0]),
                                                    static_cast<unsigned char>(text[1]));
            if (c == 0) return std::nullopt;
            std::string utf8;
            AppendUtf8(utf8, c);
            return utf8;
        },
        replacement, beyond);
}

#endif

}  // namespace

namespace {

enum class Utf8Kind { Ascii, Utf8, Invalid };

Utf8Kind ClassifyUtf8(std::string_view bytes) {
    bool ascii = true;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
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

std::optional<std::string> Cp936ToUtf8(std::string_view text, Beyond936 beyond) {
    return FromCp936(text, std::nullopt, beyond);
}

std::string Cp936ToUtf8Replacing(std::string_view text) {
    return *FromCp936(text, "\xEF\xBF\xBD", Beyond936::Gb18030);
}

std::optional<std::string> Utf8ToCp936(std::string_view text, Beyond936 beyond) {
    return ToCp936(text, std::nullopt, beyond);
}

std::string Utf8ToCp936Replacing(std::string_view text) {
    return *ToCp936(text, "?", Beyond936::Gb18030);
}

#ifdef _WIN32

std::wstring Cp936ToWideReplacing(std::string_view text) {
    return *ByCharacter(
        text, Cp936Length(),
        [](std::string_view one, bool gb18030) -> std::optional<std::wstring> {
            if (!gb18030) return ToWide(one, kCodePage936);
            const auto utf8 = Gb18030ToUtf8(one, In936);
            return utf8 ? ToWide(*utf8, CP_UTF8) : std::nullopt;
        },
        std::optional<std::wstring>(L"\uFFFD"));
}

std::optional<std::string> WideToCp936(std::wstring_view text) {
    return WideToCp936(text, std::nullopt);
}

std::string WideToCp936Replacing(std::wstring_view text) {
    return *WideToCp936(text, "?");
}

#endif

}  // namespace platform
