// SPDX-License-Identifier: MIT
// The profile reader's table of cases, shared by the tests of the reader and
// of the reference reader that the fuzzer compares it with.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "support/TestName.h"

namespace profile_reader_cases {

struct Case {
    const char* name;
    std::string content;
    std::string key;
    std::optional<std::string> value;  // std::nullopt: not found
    std::string section = "haoma";
};

// The case's name as a test name: letters and digits, the rest '_'.
inline std::string TestName(const Case& c) {
    return testing_support::TestName(c.name);
}

inline void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Every case of the table in ProfileReaderTest.cpp.
std::span<const Case> Cases();

}  // namespace profile_reader_cases
