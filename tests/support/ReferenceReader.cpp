// SPDX-License-Identifier: MIT
#include "support/ReferenceReader.h"

#include <vector>

#include "platform/system/CodePage.h"

namespace testing_support {

namespace {

// The two byte encodings Read works in; UTF-16 files are turned into UTF-8 before Read sees them.
enum class Charset { Cp936, Utf8 };

using Chars = std::vector<std::string_view>;

// The characters of one line (or of a typed text): in code page 936 a lead
// byte 81..FE with a trail byte 40..FE other than 7F is one character, and so
// are GB 18030's four bytes (a lead byte, 30..39, a lead byte, 30..39); every
// other byte is one of its own; in UTF-8 each byte stands alone, as no byte of
// a multi-byte character is ASCII.
Chars SplitChars(std::string_view text, Charset charset) {
    Chars chars;
    std::size_t i = 0;
    while (i < text.size()) {
        // A byte starts as a character of its own unless it begins a complete pair or four-byte
        // run: 81 30 81 30 is one character, 81 30 41 is three.
        std::size_t n = 1;
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        const auto lead = [](unsigned char c) { return c >= 0x81 && c <= 0xFE; };
        const auto digit = [](unsigned char c) { return c >= 0x30 && c <= 0x39; };
        // A lead byte that is the last byte of the text stays a character of its own.
        if (charset == Charset::Cp936 && i + 1 < text.size() && lead(byte(0))) {
            if (byte(1) >= 0x40 && byte(1) <= 0xFE && byte(1) != 0x7F)
                n = 2;
            else if (i + 3 < text.size() && digit(byte(1)) && lead(byte(2)) && digit(byte(3)))
                n = 4;
        }
        chars.push_back(text.substr(i, n));
        i += n;
    }
    return chars;
}

// CR, LF and CRLF each end a line, so "a\r\nb\rc" gives a, b and c; an empty line between two
// breaks is kept, and a break at the very end adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(begin, i - begin));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        begin = i + 1;
    }
    if (begin < text.size()) lines.push_back(text.substr(begin));
    return lines;
}

bool IsBlank(std::string_view c) {
    return c == " " || c == "\t";
}

// Only space and tab count as blank, compared as whole characters, so the trail byte of a two-byte
// character is never trimmed.
Chars Trim(const Chars& chars) {
    std::size_t begin = 0, end = chars.size();
    while (begin < end && IsBlank(chars[begin])) ++begin;
    while (end > begin && IsBlank(chars[end - 1])) --end;
    return Chars(chars.begin() + static_cast<std::ptrdiff_t>(begin),
                 chars.begin() + static_cast<std::ptrdiff_t>(end));
}

std::string Join(const Chars& chars) {
    std::string s;
    for (auto c : chars) s += c;
    return s;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Only single-byte characters fold case, and only A..Z, so B0 46 and B0 66 stay different
// characters although their trail bytes differ only in case.
bool SameChar(std::string_view a, std::string_view b) {
    if (a.size() == 1 && b.size() == 1) return Lower(a[0]) == Lower(b[0]);
    return a == b;
}

bool SameText(const Chars& a, const Chars& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SameChar(a[i], b[i])) return false;
    return true;
}

// One pass over `text` read in `charset`; `section` and `key` in the same charset.
std::optional<std::string> Read(std::string_view text, Charset charset, std::string_view section,
                                std::string_view key) {
    // The section and key are split in the file's charset, so the comparisons below go character
    // by character.
    const Chars wantedSection = SplitChars(section, charset);
    const Chars wantedKey = SplitChars(key, charset);
    bool inSection = false;
    for (std::string_view line : SplitLines(text)) {
        const Chars chars = Trim(SplitChars(line, charset));
        if (chars.empty()) continue;
        if (chars.front() == "[") {
            // Leaving the first section of the name ends the search.
            if (inSection) return std::nullopt;
            // The name runs from after the [ to the first ] or the line's end, and is trimmed
            // before it is compared.
            Chars name;
            for (std::size_t i = 1; i < chars.size() && chars[i] != "]"; ++i) name.push_back(chars[i]);
            inSection = SameText(Trim(name), wantedSection);
            continue;
        }
        // Lines starting with ; and rows outside the wanted section are skipped.
        if (chars.front() == ";" || !inSection) continue;
        std::size_t equals = 0;
        while (equals < chars.size() && chars[equals] != "=") ++equals;
        // The key ends at the first = character; a line without one is not a row.
        if (equals == chars.size()) continue;
        const Chars lineKey = Trim(Chars(chars.begin(), chars.begin() + static_cast<std::ptrdiff_t>(equals)));
        if (!SameText(lineKey, wantedKey)) continue;
        std::string value =
            Join(Trim(Chars(chars.begin() + static_cast<std::ptrdiff_t>(equals) + 1, chars.end())));
        // The value is cut at its first NUL byte before the quotes are checked, then one pair of
        // matching quotes is stripped: 'x' gives x, while "x' stays as it is.
        if (const auto nul = value.find('\0'); nul != value.npos) value.resize(nul);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // The first matching row answers, so a later row with the same key is never read.
        return value;
    }
    return std::nullopt;
}

std::optional<std::string> ReadUtf8(std::string_view text, std::string_view section, std::string_view key) {
    // The section and key arrive in code page 936; if either fails to convert nothing is found,
    // and a value found is turned back into code page 936.
    const auto section8 = platform::Cp936ToUtf8(section);
    const auto key8 = platform::Cp936ToUtf8(key);
    if (!section8 || !key8) return std::nullopt;
    const auto value = Read(text, Charset::Utf8, *section8, *key8);
    if (!value) return std::nullopt;
    return platform::Utf8ToCp936Replacing(*value);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::vector<std::string_view> Cp936Characters(std::string_view text) {
    return SplitChars(text, Charset::Cp936);
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::vector<char32_t> units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool high = units[i] >= 0xD800 && units[i] < 0xDC00;
        const bool low = units[i] >= 0xDC00 && units[i] < 0xE000;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000
            // + (0x3D << 10) + 0x200 = 0x1F600.
            platform::AppendUtf8(out, 0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            platform::AppendUtf8(out, high || low ? 0xFFFD : units[i]);
        }
    }
    return out;
}

std::size_t Utf8SequenceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t n;
    char32_t c;
    if (lead < 0x80) return 1;
    if (lead >= 0xC0 && lead < 0xE0)
        n = 2, c = lead & 0x1F;
    else if (lead >= 0xE0 && lead < 0xF0)
        n = 3, c = lead & 0x0F;
    else if (lead >= 0xF0 && lead < 0xF8)
        n = 4, c = lead & 0x07;
    else
        return 0;
    // A sequence cut short by the end of the text, or with a continuation byte outside 80..BF, is
    // not a character.
    if (text.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    const char32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    // Overlong forms are refused by the least value for each length: C0 80 decodes to 0, below
    // 0x80; ED A0 80 decodes to D800, a surrogate.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0;
    return n;
}

bool IsWellFormedUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t n = Utf8SequenceLength(text);
        // Empty text counts as well-formed; any byte that starts no valid character ends the
        // check.
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

// Whether `text` splits into code page 936 characters with no byte left
// over: a lead byte 81..FE always with its trail byte, no 0xFF.
bool IsWholeCp936(std::string_view text) {
    for (std::string_view c : SplitChars(text, Charset::Cp936)) {
        const auto first = static_cast<unsigned char>(c[0]);
        // A single byte from 81 up is a lead byte left without a valid trail.
        if (first == 0xFF || (c.size() == 1 && first >= 0x81)) return false;
    }
    return true;
}

std::optional<std::string> ReferenceFindProfileValue(std::string_view content, std::string_view section,
                                                     std::string_view key) {
    // A byte order mark decides the encoding outright, and its bytes are dropped before decoding.
    if (StartsWith(content, "\xFF\xFE")) return ReadUtf8(DecodeUtf16(content.substr(2), false), section, key);
    if (StartsWith(content, "\xFE\xFF")) return ReadUtf8(DecodeUtf16(content.substr(2), true), section, key);
    if (StartsWith(content, "\xEF\xBB\xBF")) return ReadUtf8(content.substr(3), section, key);
    bool ascii = true;
    for (char c : content) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // An all-ASCII file never counts as UTF-8 here, so it is read only as code page 936.
    const bool utf8 = !ascii && IsWellFormedUtf8(content);
    // UTF-8 that does not split wholly into code page 936 characters is read as UTF-8; otherwise
    // code page 936 is tried first and UTF-8 only when that finds nothing.
    if (utf8 && !IsWholeCp936(content)) return ReadUtf8(content, section, key);
    if (auto value = Read(content, Charset::Cp936, section, key)) return value;
    if (utf8) return ReadUtf8(content, section, key);
    return std::nullopt;
}

}  // namespace testing_support
