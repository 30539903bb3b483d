// SPDX-License-Identifier: MIT
// Fuzzes the profile reader against the reference reader of the tests: the
// input is a typed key, a section name and a file (see ReaderFuzzInput.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/ReaderFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto fault = testing_support::CheckReader(testing_support::DecodeReaderInput(input));
        !fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
