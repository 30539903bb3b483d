// SPDX-License-Identifier: MIT
#include "platform/system/ByteSearch.h"

#include <algorithm>
#include <bit>

// QUORVANE_PORTABLE_SEARCH, set only by a test build, takes the
// byte-at-a-time path on x86-64 too, so that it is tested there.
#if (defined(__SSE2__) || defined(_M_X64)) && !defined(QUORVANE_PORTABLE_SEARCH)
#define QUORVANE_SSE2 1
#include <emmintrin.h>
#endif

#ifdef QUORVANE_COUNT_SEARCHES
#include <cstdint>
#endif

namespace platform {

namespace {

#ifdef QUORVANE_COUNT_SEARCHES
thread_local std::uint64_t searched = 0;
void Count(std::size_t bytes) {
    searched += bytes;
}
#else
void Count(std::size_t) {}
#endif

// What FindCandidate looks for at a place q: q[0] == first and q[span] ==
// last, or q[0] == stop; and q[-1] at most ' '.
struct Candidate {
    char first, last, stop;
    std::size_t span;
};

bool IsLetter(char c) {
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

// One byte at a time: the whole search where there is no SSE2, and the
// short texts and tails where there is.
const char* EitherBytes(const char* p, const char* end, char a, char b) {
    return std::find_if(p, end, [=](char c) { return c == a || c == b; });
}

const char* HighBytes(const char* p, const char* end) {
    return std::find_if(p, end, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

const char* LetterBytes(const char* p, const char* end) {
    return std::find_if(p, end, IsLetter);
}

// [p, last) are the places; the text runs from p - 1 to last + span.
const char* CandidateBytes(const char* p, const char* last, const Candidate& c) {
    for (; p < last; ++p)
        if (((p[0] == c.first && p[c.span] == c.last) || p[0] == c.stop) &&
            static_cast<unsigned char>(p[-1]) <= ' ')
            return p;
    return last;
}

#ifdef QUORVANE_SSE2

// 16 bytes at a time. A last block that would run past the end is loaded from
// the end instead, overlapping bytes already looked at: none of them matched,
// so its first match is still the first.

__m128i Load(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The first place in [p, end) that `mask(q)`, a movemask of the 16 places
// at q, marks; end when there is none. Runs of 64 places go through `hits(q)`
// first, a vector set at least at the places mask(q) marks and cheaper to
// make: only the blocks of a run that it marks are masked.
template <class Hits, class Mask>
const char* Blocks(const char* p, const char* end, Hits hits, Mask mask) {
    const auto first = [](const char* q, int m) { return q + std::countr_zero(static_cast<unsigned>(m)); };
    while (end - p >= 64) {
        const __m128i run =
            _mm_or_si128(_mm_or_si128(hits(p), hits(p + 16)), _mm_or_si128(hits(p + 32), hits(p + 48)));
        if (!_mm_movemask_epi8(run)) {
            p += 64;
            continue;
        }
        for (const char* next = p + 64; p < next; p += 16)
            if (const int m = mask(p)) return first(p, m);
    }
    for (; end - p >= 16; p += 16)
        if (const int m = mask(p)) return first(p, m);
    if (p == end) return end;
    const char* tail = end - 16;
    const int m = mask(tail);
    return m ? first(tail, m) : end;
}

// Blocks() where the hits are exact.
template <class Hits>
const char* Blocks(const char* p, const char* end, Hits hits) {
    return Blocks(p, end, hits, [&](const char* q) { return _mm_movemask_epi8(hits(q)); });
}

const char* Either(const char* p, const char* end, char a, char b) {
    if (end - p < 16) return EitherBytes(p, end, a, b);
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    return Blocks(p, end, [&](const char* q) {
        const __m128i v = Load(q);
        return _mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb));
    });
}

const char* High(const char* p, const char* end) {
    if (end - p < 16) return HighBytes(p, end);
    return Blocks(p, end, Load);
}

const char* Letter(const char* p, const char* end) {
    if (end - p < 16) return LetterBytes(p, end);
    return Blocks(p, end, [](const char* q) {
        // (byte | 0x20) - 'a' below 26, unsigned
        const __m128i x = _mm_sub_epi8(_mm_or_si128(Load(q), _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
        return _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(25)), x);
    });
}

const char* FindCandidateIn(const char* p, const char* last, const Candidate& c) {
    if (last - p < 16) return CandidateBytes(p, last, c);
    const __m128i first = _mm_set1_epi8(c.first), final = _mm_set1_epi8(c.last), stop = _mm_set1_epi8(c.stop),
                  blank = _mm_set1_epi8(' ');
    // the places that hold the pair or the stop, whatever byte is before them
    const auto hits = [&](const char* q) {
        const __m128i head = Load(q);
        return _mm_or_si128(
            _mm_and_si128(_mm_cmpeq_epi8(head, first), _mm_cmpeq_epi8(Load(q + c.span), final)),
            _mm_cmpeq_epi8(head, stop));
    };
    return Blocks(p, last, hits, [&](const char* q) {
        // the byte before at most ' ', unsigned
        const __m128i before = Load(q - 1);
        const __m128i taken = _mm_cmpeq_epi8(_mm_min_epu8(before, blank), before);
        return _mm_movemask_epi8(_mm_and_si128(hits(q), taken));
    });
}

#else

const char* Either(const char* p, const char* end, char a, char b) {
    return EitherBytes(p, end, a, b);
}
const char* High(const char* p, const char* end) {
    return HighBytes(p, end);
}
const char* Letter(const char* p, const char* end) {
    return LetterBytes(p, end);
}
const char* FindCandidateIn(const char* p, const char* last, const Candidate& c) {
    return CandidateBytes(p, last, c);
}

#endif

// Runs a search of [text + from, end) and counts the bytes it went through.
template <class Search>
std::size_t Run(std::string_view text, std::size_t from, Search search) {
    if (from >= text.size()) return text.npos;
    const char* start = text.data() + from;
    const char* end = text.data() + text.size();
    const char* hit = search(start, end);
    Count(static_cast<std::size_t>((hit == end ? end : hit + 1) - start));
    return hit == end ? text.npos : static_cast<std::size_t>(hit - text.data());
}

}  // namespace

std::size_t FindEither(std::string_view text, std::size_t from, char a, char b) {
    return Run(text, from, [=](const char* p, const char* end) { return Either(p, end, a, b); });
}

std::size_t FindNonAscii(std::string_view text, std::size_t from) {
    return Run(text, from, High);
}

std::size_t FindLetter(std::string_view text, std::size_t from) {
    return Run(text, from, Letter);
}

std::size_t FindCandidate(std::string_view text, std::size_t from, std::string_view needle, char stop) {
    if (needle.size() > text.size() || from > text.size() - needle.size()) return text.npos;
    if (needle.empty()) return from;
    const Candidate c{needle.front(), needle.back(), stop, needle.size() - 1};
    const char* start = text.data() + from;
    const char* last = text.data() + text.size() - c.span;
    const char* hit = start;
    // The search looks at the byte before each place: the text's first place
    // has none, and is looked at here.
    if (from > 0 || (text[0] != stop && (text[0] != c.first || text[c.span] != c.last)))
        hit = FindCandidateIn(from > 0 ? start : start + 1, last, c);
    Count(2 * static_cast<std::size_t>((hit == last ? last : hit + 1) - start));
    return hit == last ? text.npos : static_cast<std::size_t>(hit - text.data());
}

bool StandsAt(std::string_view text, std::size_t pos, std::string_view needle) {
    if (pos > text.size() || needle.size() > text.size() - pos) return false;
    const auto [at, _] =
        std::mismatch(needle.begin(), needle.end(), text.begin() + static_cast<std::ptrdiff_t>(pos));
    const auto same = static_cast<std::size_t>(at - needle.begin());
    Count(same == needle.size() ? same : same + 1);
    return same == needle.size();
}

#ifdef QUORVANE_COUNT_SEARCHES
std::uint64_t SearchedBytes() {
    return searched;
}
#endif

}  // namespace platform
