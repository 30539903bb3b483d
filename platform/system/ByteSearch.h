// SPDX-License-Identifier: MIT
// The byte searches under the profile reader: where one of two bytes stands
// (a line's end: CR or LF), where a key may start a line, and the first
// letter or non-ASCII byte. On x86-64 they look at 16 bytes at a time with
// SSE2, which every x86-64 processor has; elsewhere at one byte at a time.
// A search looks at no byte outside the text it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// The first place at or after `from` that holds `a` or `b`; npos when there
// is none (also when `from` is past the text).
std::size_t FindEither(std::string_view text, std::size_t from, char a, char b);

// The first place at or after `from` that holds a byte of 0x80 or more (no
// ASCII character); npos when there is none.
std::size_t FindNonAscii(std::string_view text, std::size_t from);

// The first place at or after `from` that holds an ASCII letter (A to Z, a to
// z); npos when there is none.
std::size_t FindLetter(std::string_view text, std::size_t from);

// The first place p at or after `from` that is the text's first or follows a
// byte of at most 0x20 (a line break, a blank, a control character: every
// place where the first non-blank byte of a line can stand, and few others),
// where `needle` fits in the text and either may stand (the text holds the
// needle's first byte at p and its last byte at p + needle.size() - 1) or
// holds `stop`. npos when there is none. An empty needle may stand anywhere.
// Comparing the needle at every candidate takes up to text × needle steps
// when most places are candidates (a long needle of one repeated byte): a
// caller that must stay linear compares only at the candidates it can take,
// and goes on from past what it has ruled out.
std::size_t FindCandidate(std::string_view text, std::size_t from, std::string_view needle, char stop);

// Whether `needle` stands in `text` at `pos`. Compares up to the first
// difference.
bool StandsAt(std::string_view text, std::size_t pos, std::string_view needle);

#ifdef QUORVANE_COUNT_SEARCHES
// A seam for the tests alone, never built into the program: how many bytes
// this thread's searches have gone through so far (the bytes a FindEither,
// FindNonAscii or FindLetter went through up to its answer, two for each
// place a FindCandidate went through, the bytes a StandsAt compared), so that
// the cost of a query can be counted instead of timed.
std::uint64_t SearchedBytes();
#endif

}  // namespace platform
