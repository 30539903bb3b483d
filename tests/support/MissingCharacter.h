// SPDX-License-Identifier: MIT
// The character the tests look up as one that no code table of theirs holds:
// 癋 (U+764B), in code page 936 but without a code in Unihan, so the shipped
// table lacks it too. Its trail byte is 'F', and the shipped table holds 癴,
// whose bytes differ from it only in that letter's case.
#pragma once

namespace testing_support {

inline constexpr char kMissingCharacterCp936[] = "\xB0\x46";
inline constexpr char kMissingCharacterUtf8[] = "\xE7\x99\x8B";

}  // namespace testing_support
