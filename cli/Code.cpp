// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "cli/Commands.h"
#include "platform/system/CodePage.h"
#include "platform/system/Utf.h"

namespace cli {

namespace {

// Blanks and line breaks: ASCII's white space and the ideographic space.
constexpr bool IsWhiteSpace(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == U'\u3000';
}

// Unicode's ideographs, as the exit status and --han count them: the CJK
// unified ideographs (U+3400..4DBF, U+4E00..9FFF, and planes 2 and 3, every
// extension) and the compatibility ideographs (U+F900..FAFF, and in plane 2).
constexpr bool IsIdeograph(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// `text` in a line of output: a control character escaped as JSON escapes
// it, so that each line stays one line; in JSON quotes and backslashes too.
void AppendEscaped(std::string& line, std::string_view text, bool json) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (json && (c == '"' || c == '\\')) {
            line += '\\';
            line += c;
        } else if (u >= 0x20) {
            line += c;
        } else if (c == '\t' || c == '\n' || c == '\r') {
            line += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
        } else {
            line += "\\u00";
            line += kHex[u >> 4];
            line += kHex[u & 15];
        }
    }
}

// The characters' lines, each made once: a character's conversion to the
// table's bytes and its lookup are kept for all its later appearances.
class Coder {
public:
    Coder(const lookup::CodeTable& table, const Options& options, Output& out)
        : table_(table), options_(options), out_(out) {}

    // One well-formed UTF-8 character, `c`.
    void Add(char32_t c, std::string_view character) {
        if ((!options_.all && IsWhiteSpace(c)) || (options_.han && !IsIdeograph(c))) return;
        std::uint32_t& slot = slots_[c];
        if (slot == 0) {
            lines_.push_back(Make(character));
            slot = static_cast<std::uint32_t>(lines_.size());
        }
        Line& line = lines_[slot - 1];
        if (options_.unique && line.shown) return;
        line.shown = true;
        missing_ = missing_ || (!line.found && IsIdeograph(c));
        if (line.size <= Output::kShort)
            out_.AddShort(text_.data() + line.offset, line.size);
        else
            out_.Add(std::string_view(text_).substr(line.offset, line.size));
    }

    bool Missing() const { return missing_; }

private:
    // A character's line, in text_: kept small, so that the lines of all
    // the characters of a text stay in the processor's caches.
    struct Line {
        std::size_t offset;
        std::size_t size;
        bool found;
        bool shown = false;
    };

    Line Make(std::string_view character) {
        const auto key = platform::Utf8ToCp936(character);
        const auto value = key ? table_.Find(*key) : std::nullopt;
        // the padding after the last line, for AddShort
        text_.resize(text_.size() - Output::kShort);
        const std::size_t offset = text_.size();
        AppendLine(text_, character, value ? ShownCodes(*value, options_) : std::vector<std::string>(),
                   options_);
        const std::size_t size = text_.size() - offset;
        text_.resize(text_.size() + Output::kShort);
        return Line{offset, size, value.has_value()};
    }

    const lookup::CodeTable& table_;
    const Options options_;
    Output& out_;
    struct Free {
        void operator()(std::uint32_t* p) const { std::free(p); }
    };
    // For each code point, 0 or its line's place in lines_ plus 1: calloc's
    // pages, zero until a character's slot is first written.
    std::unique_ptr<std::uint32_t[], Free> slots_{[] {
        auto* slots = static_cast<std::uint32_t*>(std::calloc(0x110000, sizeof(std::uint32_t)));
        return slots ? slots : throw std::bad_alloc();
    }()};
    std::vector<Line> lines_;
    // The lines, and kShort bytes of padding after the last.
    std::string text_ = std::string(Output::kShort, '\0');
    bool missing_ = false;
};

// Where the next character of a text stands.
struct Place {
    std::uint64_t line = 1;
    std::uint64_t column = 1;
};

// Hands the characters of the UTF-8 `text` to `coder`, up to the first byte
// that starts no well-formed character; returns the bytes taken. Unless
// `last`, the end of `text` is not the end of the input: a character that
// may be cut short there is left for the next read.
std::size_t Feed(std::string_view text, bool last, Coder& coder, Place& place) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!last && text.size() - i < 4 && static_cast<unsigned char>(text[i]) >= 0x80) break;
        const auto [c, n] = platform::DecodeUtf8(text.substr(i));
        if (n == 0) break;
        coder.Add(c, text.substr(i, n));
        if (text[i] == '\n') {
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
        i += n;
    }
    return i;
}

// The encoding of an input whose first read is `first`: a byte order mark's,
// else UTF-8 where that read is valid UTF-8 (a character cut short at its
// end aside), else GB 18030.
Encoding Detect(std::string_view first, bool last) {
    if (first.starts_with("\xFF\xFE")) return Encoding::Utf16Le;
    if (first.starts_with("\xFE\xFF")) return Encoding::Utf16Be;
    for (std::size_t i = 0; i < first.size();) {
        const std::size_t n = platform::DecodeUtf8(first.substr(i)).length;
        if (n == 0) return !last && first.size() - i < 4 ? Encoding::Utf8 : Encoding::Gb18030;
        i += n;
    }
    return Encoding::Utf8;
}

constexpr std::string_view EncodingName(Encoding encoding) {
    return encoding == Encoding::Gb18030 ? "GB 18030" : encoding == Encoding::Utf8 ? "UTF-8" : "UTF-16";
}

int NotValid(const std::string& where, const Place& place, Encoding encoding, Output& out) {
    out.Flush();
    WriteError("quorvane-cli: " + where + ", line " + std::to_string(place.line) + ", column " +
               std::to_string(place.column) + ": not valid " + std::string(EncodingName(encoding)));
    return kDataError;
}

// `code` over one input, read as a stream: a few bytes of a character cut
// short by a read wait at the front of the buffer for the rest.
int CodeInput(const std::string& name, const Options& options, Coder& coder, Output& out) {
    const std::string where = name == "-" ? "standard input" : name;
    constexpr std::size_t kRead = std::size_t{1} << 17;
    std::vector<char> buffer(kRead + 4);
    std::size_t kept = 0;
    Encoding encoding = options.encoding;
    bool first = true;
    Place place;
    try {
        Input input(name);
        for (;;) {
            const std::size_t n = input.Read(buffer.data() + kept, kRead);
            std::string_view text(buffer.data(), kept + n);
            const bool last = n == 0;
            // the encoding and its mark are told by the first three bytes at least
            if (first && text.size() < 3 && !last) {
                kept = text.size();
                continue;
            }
            std::size_t mark = 0;
            if (first) {
                first = false;
                if (encoding == Encoding::Detect) encoding = Detect(text, last);
                // a byte order mark is no character of the text
                const std::string_view marks[] = {"", "\xEF\xBB\xBF", "", "\xFF\xFE", "\xFE\xFF"};
                if (text.starts_with(marks[static_cast<int>(encoding)]))
                    mark = marks[static_cast<int>(encoding)].size();
            }
            text.remove_prefix(mark);
            std::size_t taken;
            if (encoding == Encoding::Utf8) {
                taken = Feed(text, last, coder, place);
            } else {
                const auto order = encoding == Encoding::Utf16Be ? platform::Utf16Order::BigEndian
                                                                 : platform::Utf16Order::LittleEndian;
                const auto decoded = encoding == Encoding::Gb18030 ? platform::Gb18030ToUtf8Prefix(text, last)
                                                                   : platform::Utf16ToUtf8Prefix(text, order);
                Feed(decoded.utf8, true, coder, place);
                taken = decoded.taken;
            }
            kept = text.size() - taken;
            if (kept > 0 && (last || kept >= 4)) return NotValid(where, place, encoding, out);
            if (last) return 0;
            // What a read brings is answered before the next: at a terminal, each line as it is typed.
            out.Flush();
            std::copy(text.begin() + static_cast<std::ptrdiff_t>(taken), text.end(), buffer.begin());
        }
    } catch (const InputError& error) {
        out.Flush();
        WriteError("quorvane-cli: " + where + ": " + error.what());
        return name == "-" ? kIoError : kNoInput;
    }
}

}  // namespace

std::vector<std::string> ShownCodes(std::string_view value, const Options& options) {
    std::vector<std::string> shown;
    const std::string text = platform::Cp936ToUtf8Replacing(value);
    for (const auto code : lookup::Codes(text)) {
        std::string places = options.four || options.dotted ? lookup::Places(code) : std::string(code);
        if (options.four && places.size() > 4) places.resize(4);
        if (options.dotted && places.size() == 5) places = places.substr(0, 4) + '.' + places.back();
        // 80200 80207 is 8020 once
        if (std::find(shown.begin(), shown.end(), places) == shown.end()) shown.push_back(std::move(places));
        if (options.first) break;
    }
    return shown;
}

void AppendLine(std::string& line, std::string_view character, const std::vector<std::string>& codes,
                const Options& options, std::optional<bool> fourKnown) {
    if (options.json) {
        line += "{\"char\":\"";
        AppendEscaped(line, character, true);
        line += "\",\"codes\":[";
        for (std::size_t i = 0; i < codes.size(); ++i) {
            line += i ? ",\"" : "\"";
            AppendEscaped(line, codes[i], true);
            line += '"';
        }
        line += ']';
        if (fourKnown) line += *fourKnown ? ",\"partial\":true" : ",\"partial\":false";
        line += "}\n";
        return;
    }
    AppendEscaped(line, character, false);
    line += '\t';
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i) line += ' ';
        AppendEscaped(line, codes[i], false);
    }
    if (fourKnown.value_or(false)) line += "\tpartial";
    line += '\n';
}

int Code(const lookup::CodeTable& table, const Options& options, std::span<const std::string> texts,
         std::span<const std::string> files, Output& out) {
    Coder coder(table, options, out);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Place place;
        if (Feed(texts[i], true, coder, place) < texts[i].size())
            return NotValid("argument " + std::to_string(i + 1), place, Encoding::Utf8, out);
    }
    const std::vector<std::string> standardInput{"-"};
    for (const auto& file : texts.empty() && files.empty() ? standardInput : files)
        if (const int status = CodeInput(file, options, coder, out)) return status;
    out.Flush();
    return coder.Missing() ? 1 : 0;
}

}  // namespace cli
