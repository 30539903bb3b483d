// SPDX-License-Identifier: MIT
// The byte searches under the profile reader: where one of two bytes stands
// (a line's end: CR or LF), where a needle may stand, and whether it stands
// there. Every path is the same source on every platform:
//   - avx2      32 bytes at a time, on x86-64 processors that have AVX2;
//   - sse2      16 bytes at a time, on every x86-64 processor;
//   - portable  8 bytes at a time in a 64-bit word, on other processors.
// The reader uses the best path the processor has, chosen once, at the first
// search. The environment variable QUORVANE_SEARCH, read at that moment, forces
// a path by its name ("avx2", "sse2", "portable") where the processor has it;
// any other value is ignored.
//
// A search looks at no byte outside the text it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

enum class SearchPath { Portable, Sse2, Avx2 };

class ByteSearch {
public:
    struct Kernels;  // one path's code

    constexpr ByteSearch(SearchPath path, const char* name, const Kernels& kernels)
        : path_(path), name_(name), kernels_(&kernels) {}

    // The searches the reader uses: see above.
    static const ByteSearch& Active();

    // The searches of `path`, or nullptr where this build or this processor
    // cannot run them.
    static const ByteSearch* ForPath(SearchPath path);

    SearchPath Path() const { return path_; }
    // "avx2", "sse2" or "portable".
    const char* Name() const { return name_; }

    // The first place at or after `from` that holds `a` or `b`; npos when
    // there is none (also when `from` is past the text).
    std::size_t FindEither(std::string_view text, std::size_t from, char a, char b) const;
    std::size_t FindByte(std::string_view text, std::size_t from, char c) const {
        return FindEither(text, from, c, c);
    }

    // The first place at or after `from` that holds a byte of 0x80 or more
    // (no ASCII character); npos when there is none.
    std::size_t FindNonAscii(std::string_view text, std::size_t from) const;

    // The first place at or after `from` that holds an ASCII letter (A to Z,
    // a to z); npos when there is none.
    std::size_t FindLetter(std::string_view text, std::size_t from) const;

    // Which places FindCandidate takes: any, or only those right after a byte
    // of at most 0x20 (a line break, a blank, a control character) and the
    // text's first: every place where the first non-blank byte of a line can
    // stand, and few others.
    enum class Places { Any, LineStarts };

    // The first place p at or after `from` of `places` where `needle` fits in
    // the text and either may stand (the text holds the needle's first byte
    // at p and its last byte at p + needle.size() - 1) or holds `stop` (a mark
    // that matters to the caller, found in the same pass). npos when there is
    // none. An empty needle may stand anywhere. Finding where a needle stands
    // by comparing it at every candidate takes up to text × needle steps when
    // most places are candidates (a long needle of one repeated byte): a
    // caller that must stay linear compares only at the candidates it can
    // take, and goes on from past what it has ruled out.
    std::size_t FindCandidate(std::string_view text, std::size_t from, std::string_view needle, char stop,
                              Places places = Places::Any) const;

    // Whether `needle` stands in `text` at `pos`. Compares up to the first
    // difference.
    bool StandsAt(std::string_view text, std::size_t pos, std::string_view needle) const;

private:
    SearchPath path_;
    const char* name_;
    const Kernels* kernels_;
};

// How many bytes this thread's searches have looked at so far: the bytes a
// FindEither, FindNonAscii or FindLetter went through, up to its answer; two for each place a
// FindCandidate went through; the bytes a StandsAt compared, up to the first
// difference. The same on every path, so the cost of a query can be counted
// instead of timed.
std::uint64_t SearchedBytes();

}  // namespace platform
