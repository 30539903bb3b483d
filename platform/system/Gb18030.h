// SPDX-License-Identifier: MIT
// GB 18030's bytes for the characters that code page 936 lacks: GB
// 18030-2022's, and read also in the four bytes that GB 18030-2005 gave the
// characters the 2022 edition moved into two (Python's gb18030 codec and
// older Windows write those).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The GB 18030 bytes, two or four, of character `c`, one that code page 936
// lacks; empty where GB 18030 has none (a surrogate, past U+10FFFF, a
// private use character that it gives a code code page 936 leaves out).
std::string Gb18030Bytes(char32_t c);

// The character of GB 18030's two or four bytes `code`; 0 where they are
// none, or one that code page 936 reads (such as the euro sign's A2E3).
char32_t Gb18030Character(std::string_view code);

}  // namespace platform
