// SPDX-License-Identifier: MIT
#include "platform/system/ByteSearch.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__x86_64__) || defined(_M_X64)
#define QUORVANE_SEARCH_X86 1
#include <immintrin.h>
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
// MSVC compiles AVX2 intrinsics anywhere; only calling them needs the processor.
#define QUORVANE_TARGET_AVX2
#else
#define QUORVANE_TARGET_AVX2 __attribute__((target("avx2")))
#endif
#endif

namespace platform {

// Each kernel works on [p, end) and answers with a pointer, `end` (or `last`)
// meaning none; the ByteSearch members around them keep the bounds and the count.
struct ByteSearch::Kernels {
    // what FindCandidate looks for
    struct Pair {
        char first, final, stop;
        std::size_t span;             // from the first byte to the last
        unsigned char highestBefore;  // 0xFF: any byte before the place
    };

    // the first byte in [p, end) that is a or b
    const char* (*either)(const char* p, const char* end, char a, char b);
    // the first q in [p, last) with q[0] == pair.first and q[span] ==
    // pair.final, or q[0] == pair.stop, and q[-1] at most pair.highestBefore;
    // the text runs from before p - 1 to last + pair.span
    const char* (*pair)(const char* p, const char* last, const Pair& pair);
    // the first byte in [p, end) of 0x80 or more
    const char* (*high)(const char* p, const char* end);
    // the first byte in [p, end) that is an ASCII letter
    const char* (*letter)(const char* p, const char* end);
    // how many bytes a and b have in common from their start, up to n
    std::size_t (*common)(const char* a, const char* b, std::size_t n);
};

namespace {

using Pair = ByteSearch::Kernels::Pair;

thread_local std::uint64_t searched = 0;

// ---- portable: bytes one at a time, and 64-bit words where bytes are in
// little-endian order (nearly every processor); a word's first byte in memory
// is then its lowest.

const char* EitherBytes(const char* p, const char* end, char a, char b) {
    for (; p < end; ++p)
        if (*p == a || *p == b) return p;
    return end;
}

const char* PairBytes(const char* p, const char* last, const Pair& pair) {
    for (; p < last; ++p)
        if (((p[0] == pair.first && p[pair.span] == pair.final) || p[0] == pair.stop) &&
            static_cast<unsigned char>(p[-1]) <= pair.highestBefore)
            return p;
    return last;
}

const char* HighBytes(const char* p, const char* end) {
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return p;
    return end;
}

const char* LetterBytes(const char* p, const char* end) {
    for (; p < end; ++p)
        if (static_cast<unsigned char>((*p | 0x20) - 'a') < 26) return p;
    return end;
}

std::size_t CommonBytes(const char* a, const char* b, std::size_t n, std::size_t i) {
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

std::uint64_t Word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

std::uint64_t Spread(char c) {
    return kOnes * static_cast<unsigned char>(c);
}

// The high bit of each zero byte of w set. A borrow can set bits above a zero
// byte too, never below the lowest: the lowest bit set marks the first zero byte.
constexpr std::uint64_t ZeroBytes(std::uint64_t w) {
    return (w - kOnes) & ~w & kHighs;
}

std::size_t FirstMarked(std::uint64_t marks) {
    return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

const char* EitherPortable(const char* p, const char* end, char a, char b) {
    if constexpr (kLittleEndian) {
        const std::uint64_t wa = Spread(a), wb = Spread(b);
        for (; end - p >= 8; p += 8) {
            const std::uint64_t w = Word(p);
            if (const std::uint64_t marks = ZeroBytes(w ^ wa) | ZeroBytes(w ^ wb))
                return p + FirstMarked(marks);
        }
    }
    return EitherBytes(p, end, a, b);
}

// The words only pick the runs of 8 places that may hold one: the bytes
// before the places are checked one by one.
const char* PairPortable(const char* p, const char* last, const Pair& pair) {
    if constexpr (kLittleEndian) {
        const std::uint64_t wf = Spread(pair.first), wl = Spread(pair.final), ws = Spread(pair.stop);
        for (; last - p >= 8; p += 8) {
            const std::uint64_t w = Word(p);
            if (ZeroBytes((w ^ wf) | (Word(p + pair.span) ^ wl)) | ZeroBytes(w ^ ws))
                if (const char* hit = PairBytes(p, p + 8, pair); hit != p + 8) return hit;
        }
    }
    return PairBytes(p, last, pair);
}

const char* HighPortable(const char* p, const char* end) {
    if constexpr (kLittleEndian) {
        for (; end - p >= 8; p += 8)
            if (const std::uint64_t marks = Word(p) & kHighs) return p + FirstMarked(marks);
    }
    return HighBytes(p, end);
}

std::size_t CommonPortable(const char* a, const char* b, std::size_t n) {
    std::size_t i = 0;
    if constexpr (kLittleEndian) {
        for (; n - i >= 8; i += 8)
            if (const std::uint64_t diff = Word(a + i) ^ Word(b + i))
                return i + static_cast<std::size_t>(std::countr_zero(diff)) / 8;
    }
    return CommonBytes(a, b, n, i);
}

constexpr ByteSearch::Kernels kPortableKernels{EitherPortable, PairPortable, HighPortable, LetterBytes,
                                               CommonPortable};
constexpr ByteSearch kPortable(SearchPath::Portable, "portable", kPortableKernels);

#ifdef QUORVANE_SEARCH_X86

// ---- SSE2: 16 bytes at a time, and long runs 64 at a time with one test for
// the four blocks (the block that holds a match is looked at again). A last
// block that would run past the end is loaded from the end instead,
// overlapping bytes already looked at: none of them matched, so its first
// match is still the first.

std::size_t FirstSet(int mask) {
    return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
}

__m128i Load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__m128i EitherHits16(const char* p, __m128i a, __m128i b) {
    const __m128i v = Load16(p);
    return _mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b));
}

const char* EitherSse2(const char* p, const char* end, char a, char b) {
    if (end - p < 16) return EitherBytes(p, end, a, b);
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    for (; end - p >= 64; p += 64) {
        const __m128i any =
            _mm_or_si128(_mm_or_si128(EitherHits16(p, va, vb), EitherHits16(p + 16, va, vb)),
                         _mm_or_si128(EitherHits16(p + 32, va, vb), EitherHits16(p + 48, va, vb)));
        if (_mm_movemask_epi8(any)) break;
    }
    for (; end - p >= 16; p += 16)
        if (const int m = _mm_movemask_epi8(EitherHits16(p, va, vb))) return p + FirstSet(m);
    if (p == end) return end;
    const char* tail = end - 16;
    const int m = _mm_movemask_epi8(EitherHits16(tail, va, vb));
    return m ? tail + FirstSet(m) : end;
}

struct Pair16 {
    __m128i first, final, stop, highestBefore;
};

// The places that may hold the pair or the stop, whatever byte is before them.
__m128i RawHits16(const char* p, std::size_t span, const Pair16& v) {
    const __m128i head = Load16(p);
    return _mm_or_si128(
        _mm_and_si128(_mm_cmpeq_epi8(head, v.first), _mm_cmpeq_epi8(Load16(p + span), v.final)),
        _mm_cmpeq_epi8(head, v.stop));
}

int PairMask16(const char* p, std::size_t span, const Pair16& v) {
    const __m128i before = Load16(p - 1);
    // before <= highestBefore, unsigned
    const __m128i taken = _mm_cmpeq_epi8(_mm_min_epu8(before, v.highestBefore), before);
    return _mm_movemask_epi8(_mm_and_si128(RawHits16(p, span, v), taken));
}

// The bytes before the places are looked at only in runs that hold a place.
const char* PairSse2(const char* p, const char* last, const Pair& pair) {
    if (last - p < 16) return PairBytes(p, last, pair);
    const Pair16 v{_mm_set1_epi8(pair.first), _mm_set1_epi8(pair.final), _mm_set1_epi8(pair.stop),
                   _mm_set1_epi8(static_cast<char>(pair.highestBefore))};
    const std::size_t span = pair.span;
    while (last - p >= 64) {
        const __m128i any =
            _mm_or_si128(_mm_or_si128(RawHits16(p, span, v), RawHits16(p + 16, span, v)),
                         _mm_or_si128(RawHits16(p + 32, span, v), RawHits16(p + 48, span, v)));
        if (_mm_movemask_epi8(any)) {
            for (const char* run = p + 64; p < run; p += 16)
                if (const int m = PairMask16(p, span, v)) return p + FirstSet(m);
        } else {
            p += 64;
        }
    }
    for (; last - p >= 16; p += 16)
        if (const int m = PairMask16(p, span, v)) return p + FirstSet(m);
    if (p == last) return last;
    const char* tail = last - 16;
    const int m = PairMask16(tail, span, v);
    return m ? tail + FirstSet(m) : last;
}

const char* HighSse2(const char* p, const char* end) {
    for (; end - p >= 16; p += 16)
        if (const int m = _mm_movemask_epi8(Load16(p))) return p + FirstSet(m);
    return HighBytes(p, end);
}

// (byte | 0x20) - 'a' below 26, unsigned
int LetterMask16(const char* p) {
    const __m128i x = _mm_sub_epi8(_mm_or_si128(Load16(p), _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(25)), x));
}

const char* LetterSse2(const char* p, const char* end) {
    for (; end - p >= 16; p += 16)
        if (const int m = LetterMask16(p)) return p + FirstSet(m);
    return LetterBytes(p, end);
}

std::size_t CommonSse2(const char* a, const char* b, std::size_t n) {
    std::size_t i = 0;
    for (; n - i >= 16; i += 16) {
        const int same = _mm_movemask_epi8(_mm_cmpeq_epi8(Load16(a + i), Load16(b + i)));
        if (same != 0xFFFF) return i + FirstSet(~same);
    }
    return CommonBytes(a, b, n, i);
}

constexpr ByteSearch::Kernels kSse2Kernels{EitherSse2, PairSse2, HighSse2, LetterSse2, CommonSse2};
constexpr ByteSearch kSse2(SearchPath::Sse2, "sse2", kSse2Kernels);

// ---- AVX2: the same, 32 bytes at a time (128 in long runs), in functions compiled for AVX2
// alone: the rest of the program runs on any x86-64 processor.

QUORVANE_TARGET_AVX2 __m256i Load32(const char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

QUORVANE_TARGET_AVX2 __m256i EitherHits32(const char* p, __m256i a, __m256i b) {
    const __m256i v = Load32(p);
    return _mm256_or_si256(_mm256_cmpeq_epi8(v, a), _mm256_cmpeq_epi8(v, b));
}

QUORVANE_TARGET_AVX2 bool AnySet(__m256i v) {
    return !_mm256_testz_si256(v, v);
}

QUORVANE_TARGET_AVX2 const char* EitherAvx2(const char* p, const char* end, char a, char b) {
    if (end - p < 32) return EitherSse2(p, end, a, b);
    const __m256i va = _mm256_set1_epi8(a), vb = _mm256_set1_epi8(b);
    for (; end - p >= 128; p += 128)
        if (AnySet(
                _mm256_or_si256(_mm256_or_si256(EitherHits32(p, va, vb), EitherHits32(p + 32, va, vb)),
                                _mm256_or_si256(EitherHits32(p + 64, va, vb), EitherHits32(p + 96, va, vb)))))
            break;
    for (; end - p >= 32; p += 32)
        if (const int m = _mm256_movemask_epi8(EitherHits32(p, va, vb))) return p + FirstSet(m);
    if (p == end) return end;
    const char* tail = end - 32;
    const int m = _mm256_movemask_epi8(EitherHits32(tail, va, vb));
    return m ? tail + FirstSet(m) : end;
}

struct Pair32 {
    __m256i first, final, stop, highestBefore;
};

QUORVANE_TARGET_AVX2 __m256i RawHits32(const char* p, std::size_t span, const Pair32& v) {
    const __m256i head = Load32(p);
    return _mm256_or_si256(
        _mm256_and_si256(_mm256_cmpeq_epi8(head, v.first), _mm256_cmpeq_epi8(Load32(p + span), v.final)),
        _mm256_cmpeq_epi8(head, v.stop));
}

QUORVANE_TARGET_AVX2 int PairMask32(const char* p, std::size_t span, const Pair32& v) {
    const __m256i before = Load32(p - 1);
    const __m256i taken = _mm256_cmpeq_epi8(_mm256_min_epu8(before, v.highestBefore), before);
    return _mm256_movemask_epi8(_mm256_and_si256(RawHits32(p, span, v), taken));
}

QUORVANE_TARGET_AVX2 const char* PairAvx2(const char* p, const char* last, const Pair& pair) {
    if (last - p < 32) return PairSse2(p, last, pair);
    const Pair32 v{_mm256_set1_epi8(pair.first), _mm256_set1_epi8(pair.final), _mm256_set1_epi8(pair.stop),
                   _mm256_set1_epi8(static_cast<char>(pair.highestBefore))};
    const std::size_t span = pair.span;
    while (last - p >= 128) {
        if (AnySet(
                _mm256_or_si256(_mm256_or_si256(RawHits32(p, span, v), RawHits32(p + 32, span, v)),
                                _mm256_or_si256(RawHits32(p + 64, span, v), RawHits32(p + 96, span, v))))) {
            for (const char* run = p + 128; p < run; p += 32)
                if (const int m = PairMask32(p, span, v)) return p + FirstSet(m);
        } else {
            p += 128;
        }
    }
    for (; last - p >= 32; p += 32)
        if (const int m = PairMask32(p, span, v)) return p + FirstSet(m);
    if (p == last) return last;
    const char* tail = last - 32;
    const int m = PairMask32(tail, span, v);
    return m ? tail + FirstSet(m) : last;
}

QUORVANE_TARGET_AVX2 const char* HighAvx2(const char* p, const char* end) {
    for (; end - p >= 32; p += 32)
        if (const int m = _mm256_movemask_epi8(Load32(p))) return p + FirstSet(m);
    return HighSse2(p, end);
}

QUORVANE_TARGET_AVX2 const char* LetterAvx2(const char* p, const char* end) {
    for (; end - p >= 32; p += 32) {
        const __m256i x =
            _mm256_sub_epi8(_mm256_or_si256(Load32(p), _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
        if (const int m =
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(x, _mm256_set1_epi8(25)), x)))
            return p + FirstSet(m);
    }
    return LetterSse2(p, end);
}

QUORVANE_TARGET_AVX2 std::size_t CommonAvx2(const char* a, const char* b, std::size_t n) {
    std::size_t i = 0;
    for (; n - i >= 32; i += 32) {
        const int same = _mm256_movemask_epi8(_mm256_cmpeq_epi8(Load32(a + i), Load32(b + i)));
        if (same != -1) return i + FirstSet(~same);
    }
    return i + CommonSse2(a + i, b + i, n - i);
}

constexpr ByteSearch::Kernels kAvx2Kernels{EitherAvx2, PairAvx2, HighAvx2, LetterAvx2, CommonAvx2};
constexpr ByteSearch kAvx2(SearchPath::Avx2, "avx2", kAvx2Kernels);

bool ProcessorHasAvx2() {
#if defined(_MSC_VER) && !defined(__clang__)
    int r[4];
    __cpuid(r, 0);
    if (r[0] < 7) return false;
    __cpuid(r, 1);
    // AVX, and an operating system that saves the 256-bit registers (OSXSAVE, then XCR0)
    if (!(r[2] & (1 << 27)) || !(r[2] & (1 << 28)) || (_xgetbv(0) & 6) != 6) return false;
    __cpuidex(r, 7, 0);
    return (r[1] & (1 << 5)) != 0;
#else
    // Also checks that the operating system saves the 256-bit registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#endif
}

#endif  // QUORVANE_SEARCH_X86

const ByteSearch& Choose() {
    constexpr SearchPath kBestFirst[] = {SearchPath::Avx2, SearchPath::Sse2, SearchPath::Portable};
    if (const char* forced = std::getenv("QUORVANE_SEARCH"))
        for (const SearchPath path : kBestFirst)
            if (const ByteSearch* search = ByteSearch::ForPath(path);
                search && search->Name() == std::string_view(forced))
                return *search;
    for (const SearchPath path : kBestFirst)
        if (const ByteSearch* search = ByteSearch::ForPath(path)) return *search;
    return kPortable;
}

}  // namespace

const ByteSearch* ByteSearch::ForPath(SearchPath path) {
    switch (path) {
        case SearchPath::Portable:
            return &kPortable;
#ifdef QUORVANE_SEARCH_X86
        case SearchPath::Sse2:
            return &kSse2;
        case SearchPath::Avx2: {
            static const bool has = ProcessorHasAvx2();
            return has ? &kAvx2 : nullptr;
        }
#endif
        default:
            return nullptr;
    }
}

const ByteSearch& ByteSearch::Active() {
    static const ByteSearch& active = Choose();
    return active;
}

std::size_t ByteSearch::FindEither(std::string_view text, std::size_t from, char a, char b) const {
    if (from >= text.size()) return text.npos;
    const char* start = text.data() + from;
    const char* end = text.data() + text.size();
    const char* hit = kernels_->either(start, end, a, b);
    searched += static_cast<std::uint64_t>((hit == end ? end : hit + 1) - start);
    return hit == end ? text.npos : static_cast<std::size_t>(hit - text.data());
}

std::size_t ByteSearch::FindNonAscii(std::string_view text, std::size_t from) const {
    if (from >= text.size()) return text.npos;
    const char* start = text.data() + from;
    const char* end = text.data() + text.size();
    const char* hit = kernels_->high(start, end);
    searched += static_cast<std::uint64_t>((hit == end ? end : hit + 1) - start);
    return hit == end ? text.npos : static_cast<std::size_t>(hit - text.data());
}

std::size_t ByteSearch::FindLetter(std::string_view text, std::size_t from) const {
    if (from >= text.size()) return text.npos;
    const char* start = text.data() + from;
    const char* end = text.data() + text.size();
    const char* hit = kernels_->letter(start, end);
    searched += static_cast<std::uint64_t>((hit == end ? end : hit + 1) - start);
    return hit == end ? text.npos : static_cast<std::size_t>(hit - text.data());
}

std::size_t ByteSearch::FindCandidate(std::string_view text, std::size_t from, std::string_view needle,
                                      char stop, Places places) const {
    if (needle.size() > text.size() || from > text.size() - needle.size()) return text.npos;
    if (needle.empty()) return from;
    const std::size_t span = needle.size() - 1;
    const Pair pair{needle.front(), needle.back(), stop, span,
                    static_cast<unsigned char>(places == Places::LineStarts ? ' ' : 0xFF)};
    const char* start = text.data() + from;
    const char* last = text.data() + text.size() - span;
    const char* hit = start;
    // The kernels look at the byte before each place: the text's first place
    // has none, and is looked at here.
    if (from > 0 || (text[0] != stop && (text[0] != pair.first || text[span] != pair.final)))
        hit = kernels_->pair(from > 0 ? start : start + 1, last, pair);
    searched += 2 * static_cast<std::uint64_t>((hit == last ? last : hit + 1) - start);
    return hit == last ? text.npos : static_cast<std::size_t>(hit - text.data());
}

bool ByteSearch::StandsAt(std::string_view text, std::size_t pos, std::string_view needle) const {
    if (pos > text.size() || needle.size() > text.size() - pos) return false;
    if (needle.empty()) return true;
    const std::size_t same = kernels_->common(text.data() + pos, needle.data(), needle.size());
    searched += same == needle.size() ? same : same + 1;
    return same == needle.size();
}

std::uint64_t SearchedBytes() {
    return searched;
}

}  // namespace platform
