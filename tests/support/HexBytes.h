// SPDX-License-Identifier: MIT
// Bytes written out in hex for failure messages: "D7 D6 ", at most 200 bytes.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

inline std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes.substr(0, 200)) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
        out += ' ';
    }
    if (bytes.size() > 200) out += "...";
    return out;
}

}  // namespace testing_support
