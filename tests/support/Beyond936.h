// SPDX-License-Identifier: MIT
// Characters beyond code page 936, typed as Unicode, each with the bytes a
// code table holds it in (GB 18030's) and the code the shipped table gives
// it: the window tests of both sides type them, into tables made of these
// rows.
#pragma once

namespace testing_support {

struct Beyond936 {
    const char* name;
    const char16_t* typed;
    const char* key;
    const char* code;
};

inline constexpr Beyond936 kBeyond936[] = {
    {"two bytes of GB 18030", u"\u3447", "\xFE\x56", "27277"},                // 㑇
    {"the last of GB 18030's two-byte row", u"\u4DAE", "\xFE\x9F", "43430"},  // 䶮
    {"extension B, four bytes", u"\U00020CD0", "\x95\x34\xCE\x36", "67027"},  // 𠳐
    // In no row of the shipped table: the code is this row's own.
    {"extension B at FE51, as GB 18030-2022 has it", u"\U00020087", "\xFE\x51", "20200"},  // 𠂇
    {"extension E, four bytes", u"\U0002C27C", "\x99\x31\xC3\x34", "91814"},               // 𬉼
};

}  // namespace testing_support
