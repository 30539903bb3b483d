// SPDX-License-Identifier: MIT
// Fuzzes the byte searches against plain byte-by-byte searches and
// std::search (see SearchFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/SearchFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto fault = testing_support::CheckSearch(testing_support::DecodeSearchInput(input));
        !fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
