// SPDX-License-Identifier: MIT
#include "platform/system/ProfileReader.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/system/CodePage.h"
#include "platform/system/Utf.h"

namespace platform {

#ifdef QUORVANE_COUNT_SEARCHES
static thread_local std::uint64_t searched = 0;
static thread_local std::uint64_t searches = 0;
std::uint64_t SearchedBytes() {
    return searched;
}
std::uint64_t Searches() {
    return searches;
}
#endif

namespace {

// The bytes a search of the table went through, counted where the test
// build counts them: FindByte's (std::string_view::find, which is the C
// library's memchr), LineEnd's and the key compares'.
void Searched([[maybe_unused]] std::size_t bytes) {
#ifdef QUORVANE_COUNT_SEARCHES
    searched += bytes;
    ++searches;
#endif
}

std::size_t FindByte(std::string_view text, char c, std::size_t from) {
    const std::size_t at = text.find(c, from);
    if (from < text.size()) Searched(std::min(at, text.size() - 1) + 1 - from);
    return at;
}

// How the bytes of a text make up its characters, as far as the reader cares:
// in code page 936 a lead byte and a trail byte make one character, and the
// trail byte can look like an ASCII letter, '[', '\' or ']'. In UTF-8 no byte
// of a multi-byte character is below 0x80, so every byte can be taken alone.
enum class Charset { Cp936, Utf8 };

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
constexpr bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

constexpr char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::size_t CharLength(std::string_view text, std::size_t i, Charset charset) {
    return charset == Charset::Cp936 ? Cp936CharLength(text, i) : 1;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Equal but for the case of single-byte ASCII letters. While two texts agree
// so far their characters start at the same bytes, so `a`'s characters serve
// for both.
bool SameText(std::string_view a, std::string_view b, Charset charset) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t n = CharLength(a, i, charset);
        if (n == 1 ? FoldCase(a[i]) != FoldCase(b[i]) : a.compare(i, n, b, i, n) != 0) return false;
        i += n;
    }
    return true;
}

bool IsLetter(char c) {
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

bool HasSingleByteLetter(std::string_view text, Charset charset) {
    // Most keys hold no letter byte at all, which one pass over the bytes
    // shows (without a branch, many bytes at a time); only a key with one is
    // walked by its characters.
    unsigned char letterBytes = 0;
    for (const char c : text) letterBytes |= IsLetter(c);
    if (letterBytes == 0) return false;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i, charset))
        if (IsLetter(text[i])) return true;
    return false;
}

// Finds values in one text of one charset. Rather than splitting the whole
// text into lines, it searches the bytes for the key and then looks at the
// line around each place found: a query re-reads the whole table, and most of
// the table is lines that cannot match.
class Scanner {
public:
    Scanner(std::string_view text, Charset charset) : text_(text), charset_(charset) {}

    // The value of `key` in the section whose lines begin at `body`.
    std::optional<std::string_view> Find(std::size_t body, std::string_view key) const {
        // Stored keys lose the blanks at their ends, so a typed key with one
        // there matches none. Searching for it anyway would walk back over a
        // run of blanks for every blank of the run: quadratic in a long blank
        // line.
        if (!key.empty() && (IsBlank(key.front()) || IsBlank(key.back()))) return std::nullopt;
        // Nor does a stored key hold a line break.
        if (key.find_first_of("\r\n") != key.npos) return std::nullopt;
        if (!key.empty() && !HasSingleByteLetter(key, charset_)) return SearchKey(body, key);
        // A key with letters, whose case may differ in the file: line by line.
        std::optional<std::string_view> value;
        ForEachLine(body, [&](std::size_t pos) { return (value = ValueAt(pos, key)).has_value(); });
        return value;
    }

    template <typename Visit>
    void Walk(std::size_t body, Visit visit) const {
        ForEachLine(body, [&](std::size_t pos) {
            if (const auto line = KeyAt(pos)) visit(line->first, ValueFrom(line->second));
            return false;
        });
    }

    // Where the lines of the first section named `section` begin.
    std::optional<std::size_t> SectionBody(std::string_view section) const {
        for (std::size_t from = 0;;) {
            const std::size_t bracket = FindByte(text_, '[', from);
            if (bracket == text_.npos) return std::nullopt;
            if (StartsLine(bracket) && SameText(HeaderName(bracket), section, charset_))
                return LineEnd(bracket);
            // no other header in the rest of its line
            from = LineEnd(bracket);
        }
    }

private:
    // Whether `pos` is the first non-blank byte of its line. Blanks and line
    // breaks are never part of a double-byte character, so such a byte also
    // starts a character.
    bool StartsLine(std::size_t pos) const {
        while (pos > 0 && IsBlank(text_[pos - 1])) --pos;
        return pos == 0 || IsLineBreak(text_[pos - 1]);
    }

    // The first place of a byte at or after `from`, found by memchr and kept:
    // each line break is searched for once, however often its line is asked.
    struct Found {
        std::size_t from = 1;
        std::size_t at = 0;
    };
    std::size_t Next(char c, std::size_t pos, Found& found) const {
        if (pos < found.from || pos > found.at)
            found = {pos, std::min(FindByte(text_, c, pos), text_.size())};
        return found.at;
    }

    std::size_t LineEnd(std::size_t pos) const {
        pos = std::min(pos, text_.size());
        return std::min(Next('\r', pos, cr_), Next('\n', pos, lf_));
    }

    std::string_view HeaderName(std::size_t bracket) const {
        const std::size_t begin = bracket + 1;
        std::size_t end = begin;
        // Stepping by characters: the trail byte of a double-byte character can be ']'.
        while (end < text_.size() && !IsLineBreak(text_[end]) && text_[end] != ']')
            end += CharLength(text_, end, charset_);
        return TrimBlanks(text_.substr(begin, end - begin));
    }

    // The key of the line whose first non-blank byte is at `pos`, and where its
    // value begins, if that line is a key line.
    std::optional<std::pair<std::string_view, std::size_t>> KeyAt(std::size_t pos) const {
        // a "[section]" line or a "; comment"
        if (text_[pos] == '[' || text_[pos] == ';') return std::nullopt;
        // '=' is below 0x40: it is never the trail byte of a double-byte character
        std::size_t equals = pos;
        while (equals < text_.size() && text_[equals] != '=' && !IsLineBreak(text_[equals])) ++equals;
        // a line with no '=' holds no key
        if (equals == text_.size() || text_[equals] != '=') return std::nullopt;
        return std::pair(TrimBlanks(text_.substr(pos, equals - pos)), equals + 1);
    }

    std::string_view ValueFrom(std::size_t valueBegin) const {
        std::string_view value = TrimBlanks(text_.substr(valueBegin, LineEnd(valueBegin) - valueBegin));
        // a nul byte is never part of a double-byte character
        value = value.substr(0, value.find('\0'));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            return value.substr(1, value.size() - 2);
        return value;
    }

    // The value of the line whose first non-blank byte is at `pos`, if that
    // line is a key line for `key`.
    std::optional<std::string_view> ValueAt(std::size_t pos, std::string_view key) const {
        const auto line = KeyAt(pos);
        if (!line || !SameText(line->first, key, charset_)) return std::nullopt;
        return ValueFrom(line->second);
    }

    // Calls `visit` with the first non-blank byte of each line of the section
    // whose lines begin at `body` that is neither blank nor empty, until it
    // returns true.
    template <typename Visit>
    void ForEachLine(std::size_t body, Visit visit) const {
        for (std::size_t pos = body; pos < text_.size(); pos = LineEnd(pos) + 1) {
            while (pos < text_.size() && IsBlank(text_[pos])) ++pos;
            if (pos == text_.size()) break;
            // an empty or blank line
            if (IsLineBreak(text_[pos])) continue;
            // the next section's header
            if (text_[pos] == '[') break;
            if (visit(pos)) break;
        }
    }

    // For keys that compare byte for byte, which start with no blank and hold
    // no line break: a key line for `key` holds its bytes at the start of its
    // line. So only the places of the key's first byte are looked at, and the
    // '[' before them, which may start the next section; of these only a place
    // that starts a line long enough for the key and an '=' is compared, as
    // comparing a long key at every place of a long line would be quadratic.
    // After any other place the search goes on from the end of its line (each
    // line's end is searched for once), so a line costs a few searches however
    // often it holds the byte searched for.
    std::optional<std::string_view> SearchKey(std::size_t body, std::string_view key) const {
        std::size_t bracket = FindByte(text_, '[', body);
        for (std::size_t pos = FindByte(text_, key.front(), body); pos != text_.npos;
             pos = FindByte(text_, key.front(), LineEnd(pos))) {
            // the next section's header, if it comes first
            for (; bracket <= pos; bracket = FindByte(text_, '[', LineEnd(bracket)))
                if (StartsLine(bracket)) return std::nullopt;
            const std::size_t end = pos + key.size();
            if (!StartsLine(pos) || end >= LineEnd(pos)) continue;
            Searched(key.size() + 1);
            // In a key line for `key` blanks or the '=' come next; a longer key
            // that starts with it goes no further.
            if (text_.compare(pos, key.size(), key) == 0 && (text_[end] == '=' || IsBlank(text_[end])))
                if (auto value = ValueAt(pos, key)) return value;
        }
        return std::nullopt;
    }

    std::string_view text_;
    Charset charset_;
    mutable Found cr_, lf_;
};

// The first `count` characters of the UTF-8 text `text`, each byte that
// starts no well-formed character counting as one.
std::string_view FirstUtf8Chars(std::string_view text, std::size_t count) {
    if (count >= text.size()) return text;
    std::size_t end = 0;
    for (; count > 0 && end < text.size(); --count)
        end += std::max<std::size_t>(DecodeUtf8(text.substr(end)).length, 1);
    return text.substr(0, end);
}

// A name or a key, given in code page 936, as a reading in `charset` holds it;
// std::nullopt where it is no code page 936 text, which no UTF-8 reading holds.
std::optional<std::string> AsRead(std::string_view cp936, Charset charset) {
    if (charset == Charset::Utf8) return Cp936ToUtf8(cp936);
    return std::string(cp936);
}

// Calls `read` with the scanner, the charset and where the section's lines
// begin, for each reading of a file whose whole content is `content` that has
// a section named `section`. A reading is the file's text after its mark, a
// UTF-16 file's made UTF-8; a file that can be both (Cp936OrUtf8) is read as
// code page 936 and then as UTF-8. Returns true as soon as `read` does.
template <typename Read>
bool ForEachSection(std::string_view content, std::string_view section, Read read) {
    const auto readAs = [&](std::string_view text, Charset charset) {
        const Scanner scanner(text, charset);
        const auto name = AsRead(section, charset);
        const auto body = name ? scanner.SectionBody(*name) : std::nullopt;
        return body && read(scanner, *body, charset);
    };
    const FileEncoding encoding = DetectFileEncoding(content);
    const std::string_view text = content.substr(MarkLength(encoding));
    switch (encoding) {
        case FileEncoding::Utf16LittleEndian:
            return readAs(Utf16ToUtf8Replacing(text, Utf16Order::LittleEndian), Charset::Utf8);
        case FileEncoding::Utf16BigEndian:
            return readAs(Utf16ToUtf8Replacing(text, Utf16Order::BigEndian), Charset::Utf8);
        case FileEncoding::Utf8Marked:
        case FileEncoding::Utf8:
            return readAs(text, Charset::Utf8);
        case FileEncoding::Cp936:
            return readAs(text, Charset::Cp936);
        case FileEncoding::Cp936OrUtf8:
            return readAs(text, Charset::Cp936) || readAs(text, Charset::Utf8);
    }
    return false;
}

// FindProfileValue, with the value's first `maxChars` characters at least:
// every character becomes at least one byte of code page 936, so that many
// fill a buffer of that many bytes, and a value as long as the file is never
// copied whole.
std::optional<std::string> FindValue(std::string_view content, std::string_view section, std::string_view key,
                                     std::size_t maxChars) {
    std::optional<std::string> found;
    ForEachSection(content, section, [&](const Scanner& scanner, std::size_t body, Charset charset) {
        const auto readKey = AsRead(key, charset);
        const auto value = readKey ? scanner.Find(body, *readKey) : std::nullopt;
        if (!value) return false;
        if (charset == Charset::Utf8)
            found = Utf8ToCp936Replacing(FirstUtf8Chars(*value, maxChars));
        else
            found = value->substr(0, std::min(value->size(), maxChars * 2));
        return true;
    });
    return found;
}

}  // namespace

bool ForEachProfileRow(std::string_view content, std::string_view section, const ProfileRowVisitor& visit) {
    bool found = false;
    ForEachSection(content, section, [&](const Scanner& scanner, std::size_t body, Charset charset) {
        found = true;
        scanner.Walk(body, [&](std::string_view key, std::string_view value) {
            if (charset == Charset::Cp936)
                visit(key, value);
            else if (const auto key936 = Utf8ToCp936(key))
                visit(*key936, Utf8ToCp936Replacing(value));
        });
        // every reading is walked
        return false;
    });
    return found;
}

bool HasProfileSection(std::string_view content, std::string_view section) {
    return ForEachSection(content, section, [](const Scanner&, std::size_t, Charset) { return true; });
}

std::string FoldedProfileKey(std::string_view key) {
    std::string folded(key);
    for (std::size_t i = 0; i < folded.size(); i += Cp936CharLength(folded, i))
        folded[i] = FoldCase(folded[i]);
    return folded;
}

std::optional<std::string> FindProfileValue(std::string_view content, std::string_view section,
                                            std::string_view key) {
    return FindValue(content, section, key, content.size());
}

std::string CutToBuffer(std::string_view text, std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    const std::size_t room = bufferSize - 1;
    if (text.size() <= room) return std::string(text);
    std::size_t end = 0;
    while (end + Cp936CharLength(text, end) <= room) end += Cp936CharLength(text, end);
    return std::string(text.substr(0, end));
}

std::string ReadProfileString(std::string_view section, std::string_view key, std::string_view defaultText,
                              std::size_t bufferSize, const std::filesystem::path& file,
                              const TableLimits& limits) {
    std::optional<std::string> value;
    try {
        if (const auto table = ReadTableFile(file, limits); table.bytes)
            value = FindValue(table.bytes->View(), section, key, bufferSize);
    } catch (const std::bad_alloc&) {
        // A table this machine has no memory for is a table that cannot be read.
    }
    return CutToBuffer(value ? std::string_view(*value) : defaultText, bufferSize);
}

TableFile ReadTableFile(const std::filesystem::path& file, const TableLimits& limits) {
    TableFile table;
    try {
        table.bytes = ReadRegularFile(file, limits.size, &table.why);
    } catch (const std::bad_alloc&) {
        table.why = "too large for the memory left";
    }
    if (!table.bytes) return table;
    const auto marked = MarkedEncoding(table.bytes->View());
    if ((marked == FileEncoding::Utf16LittleEndian || marked == FileEncoding::Utf16BigEndian) &&
        table.bytes->View().size() > limits.utf16Size) {
        table.bytes.reset();
        table.why = "a UTF-16 table " + LargerThan(limits.utf16Size);
    }
    return table;
}

}  // namespace platform
