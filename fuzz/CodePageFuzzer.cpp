// SPDX-License-Identifier: MIT
// Fuzzes the code page conversions: the input is taken as code page 936, as
// UTF-8 and as UTF-16, and every conversion's promises are checked.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/CodePageOracle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto fault = testing_support::CheckCodePage(input); !fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
