// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "cli/Commands.h"
#include "platform/system/CodePage.h"

namespace cli {

namespace {

// Blanks and line breaks: ASCII's white space and the ideographic space.
constexpr bool IsBlank(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == U'\u3000';
}

// Decode's long way.
std::size_t DecodeOther(std::string_view text, char32_t& c) {
    const std::size_t n = platform::Utf8CharLength(text);
    c &= 0x7F >> n;
    for (std::size_t i = 1; i < n; ++i) c = (c << 6) | (text[i] & 0x3F);
    return n;
}

// The length of the well-formed UTF-8 character that starts `text`, and its
// code point `c`; 0 where none does. ASCII and the characters of Chinese
// text, of three bytes, take the short way.
inline std::size_t Decode(std::string_view text, char32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    c = byte(0);
    if (c < 0x80) return 1;
    // E1..EC and EE, EF: any two continuation bytes make a character of the
    // BMP that is neither overlong nor a surrogate.
    if (c >= 0xE1 && c <= 0xEF && c != 0xED && text.size() >= 3 && (byte(1) & 0xC0) == 0x80 &&
        (byte(2) & 0xC0) == 0x80) {
        c = ((c & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        return 3;
    }
    return DecodeOther(text, c);
}

// `text` in a line of output: a control character escaped as JSON escapes
// it, so that each line stays one line; in JSON quotes and backslashes too.
void AppendShown(std::string& line, std::string_view text, bool json) {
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

// The code as --four and --first show it.
std::string Shown(std::string_view value, const CodeOptions& options) {
    if (!options.four && !options.first) return std::string(value);
    std::vector<std::string> shown;
    for (const auto code : Codes(value)) {
        std::string places = options.four ? Places(code) : std::string(code);
        if (options.four && places.size() > 4) places.resize(4);
        // 80200 80207 is 8020 once
        if (std::find(shown.begin(), shown.end(), places) == shown.end()) shown.push_back(std::move(places));
        if (options.first) break;
    }
    std::string joined;
    for (const auto& code : shown) joined += (joined.empty() ? "" : " ") + code;
    return joined;
}

// The characters' lines, each made once: a character's conversion to the
// table's bytes and its lookup are kept for all its later appearances.
class Coder {
public:
    Coder(const CodeTable& table, const CodeOptions& options, Output& out)
        : table_(table), options_(options), out_(out) {}

    // One well-formed UTF-8 character, `c`.
    void Add(char32_t c, std::string_view character) {
        if (!options_.all && IsBlank(c)) return;
        std::uint32_t& slot = slots_[c];
        if (slot == 0) {
            lines_.push_back(Make(character));
            slot = static_cast<std::uint32_t>(lines_.size());
        }
        Line& line = lines_[slot - 1];
        if (options_.unique && line.shown) return;
        line.shown = true;
        missing_ = missing_ || !line.found;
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
        const auto key = TableBytes(character);
        const std::string* value = key ? table_.Find(*key) : nullptr;
        const std::string code = value ? platform::Cp936ToUtf8Replacing(Shown(*value, options_)) : "";
        // the padding after the last line, for AddShort
        text_.resize(text_.size() - Output::kShort);
        const std::size_t offset = text_.size();
        if (options_.json) {
            text_ += "{\"char\":\"";
            AppendShown(text_, character, true);
            if (value) {
                text_ += "\",\"code\":\"";
                AppendShown(text_, code, true);
                text_ += "\"}\n";
            } else {
                text_ += "\",\"code\":null}\n";
            }
        } else {
            AppendShown(text_, character, false);
            text_ += '\t';
            AppendShown(text_, code, false);
            text_ += '\n';
        }
        const std::size_t size = text_.size() - offset;
        text_.resize(text_.size() + Output::kShort);
        return Line{offset, size, value != nullptr};
    }

    const CodeTable& table_;
    const CodeOptions options_;
    Output& out_;
    // For each code point, 0 or its line's place in lines_ plus 1.
    std::unique_ptr<std::uint32_t[]> slots_ = std::make_unique<std::uint32_t[]>(0x110000);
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

// Hands the characters of `text` to `coder`, up to the first byte that
// starts no well-formed character; returns the bytes taken. Unless `last`,
// the end of `text` is not the end of the input: a character that may be cut
// short there is left for the next read.
std::size_t Feed(std::string_view text, bool last, Coder& coder, Place& place) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!last && text.size() - i < 4 && static_cast<unsigned char>(text[i]) >= 0x80) break;
        char32_t c;
        const std::size_t n = Decode(text.substr(i), c);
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

int NotUtf8(const std::string& where, const Place& place, Output& out) {
    out.Flush();
    WriteError("quorvane-cli: " + where + ", line " + std::to_string(place.line) + ", column " +
               std::to_string(place.column) + ": not valid UTF-8");
    return kDataError;
}

}  // namespace

int Code(const CodeTable& table, const CodeOptions& options, std::span<const std::string> texts,
         Output& out) {
    Coder coder(table, options, out);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Place place;
        if (Feed(texts[i], true, coder, place) < texts[i].size())
            return NotUtf8("argument " + std::to_string(i + 1), place, out);
    }
    if (texts.empty()) {
        // Read as a stream: a few bytes of a character cut short by a read
        // wait at the front of the buffer for the rest.
        constexpr std::size_t kRead = std::size_t{1} << 17;
        std::vector<char> buffer(kRead + 4);
        std::size_t kept = 0;
        Place place;
        for (;;) {
            std::size_t n;
            try {
                n = ReadInput(buffer.data() + kept, kRead);
            } catch (const std::runtime_error& error) {
                out.Flush();
                WriteError(std::string("quorvane-cli: standard input: ") + error.what());
                return kIoError;
            }
            const std::string_view text(buffer.data(), kept + n);
            const std::size_t taken = Feed(text, n == 0, coder, place);
            kept = text.size() - taken;
            if (kept > 0 && (n == 0 || kept >= 4)) return NotUtf8("standard input", place, out);
            if (n == 0) break;
            // What a read brings is answered before the next: at a terminal, each line as it is typed.
            out.Flush();
            std::copy(text.begin() + static_cast<std::ptrdiff_t>(taken), text.end(), buffer.begin());
        }
    }
    out.Flush();
    return coder.Missing() ? 1 : 0;
}

}  // namespace cli
