// SPDX-License-Identifier: MIT
// Every single character through the conversions, against a mapping they do
// not use: Python's "gbk" codec, written out at build time by
// cp936_python.py. The code page fuzzer's oracle builds its models of whole
// texts from these single characters. Python's codec is GBK's; Windows' code
// page 936, which the conversions follow, differs from it where
// support/WindowsCp936.h says, and those places are put in by hand here.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/system/CodePage.h"
#include "platform/system/CodePageSystem.h"
#include "support/HexBytes.h"
#include "support/WindowsCp936.h"

namespace {

using testing_support::Utf8Of;

struct Reference {
    std::map<std::string, std::string> decoded;  // code page 936 to UTF-8
    std::map<char32_t, std::string> encoded;     // character to code page 936
};

std::string Bytes(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Python's mapping, with Windows' own where the two differ.
Reference WindowsFromPython() {
    Reference reference;
    std::ifstream file(QUORVANE_CP936_PYTHON, std::ios::binary);
    for (std::string kind, from, to; file >> kind >> from >> to;) {
        if (kind == "D")
            reference.decoded[Bytes(from)] = Utf8Of(static_cast<char32_t>(std::stoul(to, nullptr, 16)));
        else
            reference.encoded[static_cast<char32_t>(std::stoul(from, nullptr, 16))] = Bytes(to);
    }
    // The euro sign, the single byte 80 on Windows, is no GBK character.
    reference.decoded["\x80"] = Utf8Of(0x20AC);
    reference.encoded[0x20AC] = "\x80";
    for (const auto& [bytes, c] : testing_support::UserDefinedCodes()) {
        reference.decoded[bytes] = Utf8Of(c);
        reference.encoded[c] = bytes;
    }
#ifdef _WIN32
    // Only Windows' own converter has these; glibc's, on Linux, has not.
    for (const auto& [bytes, c] : testing_support::UnassignedCodes()) {
        reference.decoded[bytes] = Utf8Of(c);
        reference.encoded[c] = bytes;
    }
    reference.encoded[testing_support::kWrittenAsFF] = "\xFF";
#endif
    return reference;
}

std::string Show(const std::optional<std::string>& text) {
    return text ? "[" + testing_support::Hex(*text) + "]" : "none";
}

TEST(CodePageReference, EveryCharacterAsTheReferenceHasIt) {
    const Reference reference = WindowsFromPython();
    ASSERT_GT(reference.decoded.size(), 20000u) << QUORVANE_CP936_PYTHON;
    int wrong = 0;
    const auto check = [&](const std::string& what, const std::optional<std::string>& got,
                           const std::optional<std::string>& expected) {
        if (got != expected && ++wrong <= 20)
            ADD_FAILURE() << what << ": " << Show(got) << ", not " << Show(expected);
    };
    const auto expected = [](const auto& map, const auto& key) -> std::optional<std::string> {
        const auto it = map.find(key);
        return it == map.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    for (unsigned b = 0; b < 0x100; ++b) {
        const std::string code(1, static_cast<char>(b));
        check("byte " + testing_support::Hex(code), platform::SystemCp936ToUtf8(code),
              expected(reference.decoded, code));
    }
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string code = {static_cast<char>(lead), static_cast<char>(trail)};
            check("code " + testing_support::Hex(code), platform::SystemCp936ToUtf8(code),
                  expected(reference.decoded, code));
        }
    }
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        char name[16];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
        check(name, platform::SystemUtf8ToCp936(Utf8Of(c)), expected(reference.encoded, c));
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
