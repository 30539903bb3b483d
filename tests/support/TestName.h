// SPDX-License-Identifier: MIT
// A test's description as a GoogleTest name.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// `description` with every byte but an ASCII letter or digit made '_'.
inline std::string TestName(std::string_view description) {
    std::string name(description);
    for (char& c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
    return name;
}

}  // namespace testing_support
