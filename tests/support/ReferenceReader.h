// SPDX-License-Identifier: MIT
// A second profile reader, written as the plain line-by-line reading of the
// rules at the top of platform/system/ProfileReader.h: decode the file, split
// it into lines, split each line into characters, classify the line, walk.
// It is slow and obvious on purpose; the tests and the fuzzer hold the real
// reader to it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// What platform::FindProfileValue must answer for the same arguments.
std::optional<std::string> ReferenceFindProfileValue(std::string_view content, std::string_view section,
                                                     std::string_view key);

// The characters of `text` in code page 936: a lead byte 81..FE with a trail
// byte 40..FE other than 7F is one character, every other byte one of its own.
std::vector<std::string_view> Cp936Characters(std::string_view text);

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF), decoded code point by code point.
bool IsWellFormedUtf8(std::string_view text);

// The length of the well-formed UTF-8 character at the start of `text`, or 0
// when none starts there.
std::size_t Utf8SequenceLength(std::string_view text);

// UTF-16 code units in the given order to UTF-8, a surrogate without its
// partner becoming U+FFFD and an odd last byte dropped.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian);

}  // namespace testing_support
