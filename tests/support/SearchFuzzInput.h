// SPDX-License-Identifier: MIT
// The byte search fuzzer's input format, and its oracle, shared by the fuzz
// target, the test that replays its corpus and the byte search's tests.
//
// An input is
//   byte 0      the needle's length; with its high bit set, the needle is not
//               in the input but taken from the text, at byte 1
//   byte 1      where the searches start (modulo the text's length + 2, so
//               that it can lie past the end)
//   byte 2      how far the text lies from the start of its buffer (its low
//               6 bits; the others are not used)
//   byte 3, 4   the two bytes FindEither looks for; the first is also
//               FindCandidate's stop
//   then the needle's bytes (unless taken from the text), and the rest is the
//   text.
// Short inputs are cut where they end, so every input means something.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/system/ByteSearch.h"

namespace testing_support {

struct SearchQuery {
    std::string_view text;
    std::string_view needle;
    std::size_t from = 0;
    std::size_t offset = 0;  // of the text in a buffer that ends where the text ends
    char a = 0, b = 0;
};

SearchQuery DecodeSearchInput(std::string_view data);

// Empty when the searches answer `query` as the plain byte-by-byte references
// and std::search do, and look at no byte outside the text (the text is
// copied to a buffer of its exact size, so that AddressSanitizer sees any such
// read); otherwise what went wrong.
std::string CheckSearch(const SearchQuery& query);

}  // namespace testing_support
