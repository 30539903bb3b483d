// SPDX-License-Identifier: MIT
#include "support/SearchFuzzInput.h"

#include <algorithm>
#include <memory>

#include "platform/system/ByteSearch.h"
#include "support/HexBytes.h"

namespace testing_support {

namespace {

// npos is the "not found" result of every search here; Place prints it as "none".
constexpr std::size_t npos = std::string_view::npos;

// Reference for FindEither: a plain scan from `from`. When `from` is at or past the end, the loop
// never runs and the result is npos.
std::size_t PlainEither(std::string_view text, std::size_t from, char a, char b) {
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] == a || text[i] == b) return i;
    return npos;
}

// Compares as unsigned char, so bytes 0x80 and above are caught even where char is signed.
std::size_t PlainNonAscii(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return i;
    return npos;
}

// Only ASCII letters count; a byte of 0x80 or above is never a letter here.
std::size_t PlainLetter(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i)
        if ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z')) return i;
    return npos;
}

// Reference for FindCandidate: the first place at or after `from` that is the text's first byte or
// follows a byte of at most ' ', and where the needle may stand or the stop byte sits. An empty
// needle gives `from` itself, or npos once `from` lies past the end.
std::size_t PlainCandidate(std::string_view text, std::size_t from, std::string_view needle, char stop) {
    if (needle.empty()) return from <= text.size() ? from : npos;
    // The loop ends once the needle no longer fits, so a stop byte in the last needle.size() - 1
    // bytes is not reported either. The bound also keeps p + needle.size() - 1 inside the text.
    for (std::size_t p = from; p < text.size() && needle.size() <= text.size() - p; ++p) {
        // Only the first and last bytes are compared: with needle "abc", the bytes "axc" still
        // count as a candidate, and StandsAt decides.
        const bool mayStand = text[p] == needle.front() && text[p + needle.size() - 1] == needle.back();
        const bool taken = p == 0 || static_cast<unsigned char>(text[p - 1]) <= ' ';
        if ((mayStand || text[p] == stop) && taken) return p;
    }
    return npos;
}

// Where the needle stands at a line start, as a caller finds it: candidates
// (and stops), each compared.
std::size_t FindNeedle(std::string_view text, std::size_t from, std::string_view needle, char stop) {
    // Each candidate or stop that StandsAt rejects is skipped by ++p, and the search resumes one
    // byte later. The loop returns only on npos or on a place where the needle stands.
    for (std::size_t p = from;; ++p) {
        p = platform::FindCandidate(text, p, needle, stop);
        if (p == npos || platform::StandsAt(text, p, needle)) return p;
    }
}

// std::search's first place at or after `from` that is the text's first or
// follows a byte of at most ' '.
std::size_t StdSearch(std::string_view text, std::size_t from, std::string_view needle) {
    // With `from` equal to the size and an empty needle, the result is `from`; with `from` past
    // the end it is npos for every needle.
    if (from > text.size()) return npos;
    if (needle.empty()) return from;
    // Resuming one past a rejected match finds overlapping ones: in "xab ab" with needle "ab", the
    // match at 1 follows 'x' and is skipped, and the next search finds 4, which follows ' '.
    for (auto at = text.begin() + static_cast<std::ptrdiff_t>(from);; ++at) {
        at = std::search(at, text.end(), needle.begin(), needle.end());
        if (at == text.end()) return npos;
        // at[-1] is read only when `at` is not the text's first byte.
        if (at == text.begin() || static_cast<unsigned char>(at[-1]) <= ' ')
            return static_cast<std::size_t>(at - text.begin());
    }
}

std::string Place(std::size_t p) {
    return p == npos ? "none" : std::to_string(p);
}

// A copy of `text` at `offset` into a buffer that ends where the text ends.
class ExactCopy {
public:
    // The buffer ends exactly at the text's last byte, so any search that reads one byte too far
    // leaves the allocation.
    ExactCopy(std::string_view text, std::size_t offset)
        : buffer_(std::make_unique<char[]>(offset + text.size())),
          text_(buffer_.get() + offset, text.size()) {
        std::copy(text.begin(), text.end(), buffer_.get() + offset);
    }
    std::string_view text() const { return text_; }

private:
    std::unique_ptr<char[]> buffer_;
    // Declared after buffer_, so buffer_ is already set when text_'s initialiser calls
    // buffer_.get().
    std::string_view text_;
};

}  // namespace

// The query's text and needle are views into `data`, so `data` must outlive the query.
SearchQuery DecodeSearchInput(std::string_view data) {
    SearchQuery query;
    // Header bytes past the input's end read as 0, so even an empty input decodes.
    const auto byte = [&](std::size_t i) {
        return i < data.size() ? static_cast<unsigned char>(data[i]) : 0u;
    };
    const unsigned needleByte = byte(0), fromByte = byte(1);
    // The offset stays between 0 and 63.
    query.offset = byte(2) & 0x3F;
    query.a = static_cast<char>(byte(3));
    query.b = static_cast<char>(byte(4));
    data.remove_prefix(std::min<std::size_t>(5, data.size()));
    // The low 7 bits give a length of 0 to 127; the high bit chooses where the needle comes from.
    const std::size_t needleLength = needleByte & 0x7F;
    if (!(needleByte & 0x80)) {
        // substr clamps to what is left, so a short input gives a shorter needle and an empty
        // text.
        query.needle = data.substr(0, needleLength);
        data.remove_prefix(query.needle.size());
    }
    query.text = data;
    // For a text of 3 bytes the modulus is 5: fromByte 10 gives 0, and fromByte 4 gives 4, one
    // past the end.
    query.from = fromByte % (query.text.size() + 2);
    if (needleByte & 0x80)
        query.needle = query.text.substr(std::min<std::size_t>(fromByte, query.text.size()), needleLength);
    return query;
}

// Only the first disagreement is reported, checked in this fixed order.
std::string CheckSearch(const SearchQuery& query) {
    // Every search reads the copy's text, but the needle still points into the caller's input.
    const ExactCopy copy(query.text, query.offset);
    const std::string_view text = copy.text();
    // A lambda, so the hex dump is built only when a check fails.
    const auto what = [&] { return " in [" + Hex(text) + "] from " + std::to_string(query.from); };
    const std::size_t either = PlainEither(text, query.from, query.a, query.b);
    const std::size_t nonAscii = PlainNonAscii(text, query.from);
    const std::size_t letter = PlainLetter(text, query.from);
    const std::size_t candidate = PlainCandidate(text, query.from, query.needle, query.a);
    const std::size_t found = StdSearch(text, query.from, query.needle);
    // `from` is checked against the size first, so text.size() - query.from cannot wrap.
    const bool stands = query.from <= text.size() && query.needle.size() <= text.size() - query.from &&
                        text.substr(query.from, query.needle.size()) == query.needle;
    const auto byteOf = [](char c) { return Hex(std::string_view(&c, 1)); };
    if (const auto got = platform::FindEither(text, query.from, query.a, query.b); got != either)
        return "FindEither(" + byteOf(query.a) + ", " + byteOf(query.b) + ")" + what() + " gave " +
               Place(got) + ", not " + Place(either);
    if (const auto got = platform::FindNonAscii(text, query.from); got != nonAscii)
        return "FindNonAscii" + what() + " gave " + Place(got) + ", not " + Place(nonAscii);
    if (const auto got = platform::FindLetter(text, query.from); got != letter)
        return "FindLetter" + what() + " gave " + Place(got) + ", not " + Place(letter);
    if (const auto got = platform::FindCandidate(text, query.from, query.needle, query.a); got != candidate)
        return "FindCandidate([" + Hex(query.needle) + "], " + byteOf(query.a) + ")" + what() + " gave " +
               Place(got) + ", not " + Place(candidate);
    if (platform::StandsAt(text, query.from, query.needle) != stands)
        return "StandsAt([" + Hex(query.needle) + "])" + what() + " gave " + (stands ? "false" : "true");
    // FindNeedle combines FindCandidate with StandsAt; its answer must match std::search
    // restricted to line starts.
    if (const auto got = FindNeedle(text, query.from, query.needle, query.a); got != found)
        return "the needle [" + Hex(query.needle) + "]" + what() + " was found at " + Place(got) +
               ", std::search finds " + Place(found);
    // An empty string means every search agreed.
    return {};
}

}  // namespace testing_support
