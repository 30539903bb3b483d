// SPDX-License-Identifier: MIT
#include "support/CodePageOracle.h"

#include <map>
#include <optional>

#include "platform/system/CodePage.h"
#include "support/HexBytes.h"
#include "support/ReferenceReader.h"

namespace testing_support {

namespace {

std::string Show(const std::optional<std::string>& text) {
    return text ? "[" + Hex(*text) + "]" : "a failure";
}

// The strict conversions of single characters, remembered: the models below
// convert one character at a time, and the fuzzer asks for the same few
// thousand characters again and again. They are the conversions' own:
// CodePageReference checks every one of them against a mapping that the
// conversions do not use (Python's codec, with Windows' differences).
std::optional<std::string> OneFromCp936(std::string_view c) {
    static std::map<std::string, std::optional<std::string>, std::less<>> known;
    auto hit = known.find(c);
    if (hit == known.end()) hit = known.emplace(std::string(c), platform::Cp936ToUtf8(c)).first;
    return hit->second;
}

std::optional<std::string> OneFromUtf8(std::string_view c) {
    static std::map<std::string, std::optional<std::string>, std::less<>> known;
    auto hit = known.find(c);
    if (hit == known.end()) hit = known.emplace(std::string(c), platform::Utf8ToCp936(c)).first;
    return hit->second;
}

// Code page 936 to UTF-8 one place at a time: the character that starts
// there, if a valid one does (four bytes or two, else one), or U+FFFD for that
// byte.
std::string ReplacingFromCp936(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        std::optional<std::string> one;
        std::size_t n = Cp936Characters(text.substr(0, 4)).front().size();
        if (n > 1 && !(one = OneFromCp936(text.substr(0, n)))) n = 1;
        if (n == 1) one = OneFromCp936(text.substr(0, 1));
        out += one ? *one : "\xEF\xBF\xBD";
        text.remove_prefix(n);
    }
    return out;
}

// UTF-8 to code page 936 one place at a time: a well-formed character becomes
// its code page 936 form or one '?'; a byte that starts none becomes '?'.
std::string ReplacingFromUtf8(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t n = Utf8SequenceLength(text);
        if (n == 0) {
            out += '?';
            text.remove_prefix(1);
            continue;
        }
        const auto one = OneFromUtf8(text.substr(0, n));
        out += one ? *one : "?";
        text.remove_prefix(n);
    }
    return out;
}

std::string CheckFromCp936(std::string_view text) {
    const auto strict = platform::Cp936ToUtf8(text);
    const std::string replacing = platform::Cp936ToUtf8Replacing(text);
    if (replacing != ReplacingFromCp936(text))
        return "Cp936ToUtf8Replacing(" + Hex(text) + ") gave [" + Hex(replacing) + "], not [" +
               Hex(ReplacingFromCp936(text)) + "]";
    if (!IsWellFormedUtf8(replacing)) return "Cp936ToUtf8Replacing(" + Hex(text) + ") is not UTF-8";
    if (!strict) return {};
    if (*strict != replacing)
        return "Cp936ToUtf8(" + Hex(text) + ") gave " + Show(strict) + " but the replacing one [" +
               Hex(replacing) + "]";
    // GB 18030-2005's four bytes of a character that the 2022 edition moved
    // go back as the 2022 edition's two: other bytes, the same text.
    if (const auto back = platform::Utf8ToCp936(*strict);
        back != std::string(text) && (!back || platform::Cp936ToUtf8(*back) != strict))
        return "Cp936ToUtf8(" + Hex(text) + ") gave " + Show(strict) + ", which goes back as " + Show(back);
    return {};
}

std::string CheckFromUtf8(std::string_view text) {
    const auto strict = platform::Utf8ToCp936(text);
    const std::string replacing = platform::Utf8ToCp936Replacing(text);
    if (replacing != ReplacingFromUtf8(text))
        return "Utf8ToCp936Replacing(" + Hex(text) + ") gave [" + Hex(replacing) + "], not [" +
               Hex(ReplacingFromUtf8(text)) + "]";
    if (!platform::Cp936ToUtf8(replacing))
        return "Utf8ToCp936Replacing(" + Hex(text) + ") gave [" + Hex(replacing) +
               "], which is not code page 936";
    if (!strict) return {};
    if (!IsWellFormedUtf8(text)) return "Utf8ToCp936 took " + Hex(text) + ", which is not UTF-8";
    if (*strict != replacing)
        return "Utf8ToCp936(" + Hex(text) + ") gave " + Show(strict) + " but the replacing one [" +
               Hex(replacing) + "]";
    if (const auto back = platform::Cp936ToUtf8(*strict); back != std::string(text))
        return "Utf8ToCp936(" + Hex(text) + ") gave " + Show(strict) + ", which goes back as " + Show(back);
    return {};
}

std::string CheckFromUtf16(std::string_view bytes) {
    for (const bool bigEndian : {false, true}) {
        const auto order = bigEndian ? platform::Utf16Order::BigEndian : platform::Utf16Order::LittleEndian;
        const std::string utf8 = platform::Utf16ToUtf8Replacing(bytes, order);
        if (utf8 != DecodeUtf16(bytes, bigEndian))
            return "Utf16ToUtf8Replacing(" + Hex(bytes) + (bigEndian ? ", big" : ", little") +
                   " endian) gave [" + Hex(utf8) + "], not [" + Hex(DecodeUtf16(bytes, bigEndian)) + "]";
        if (!IsWellFormedUtf8(utf8)) return "Utf16ToUtf8Replacing(" + Hex(bytes) + ") is not UTF-8";
    }
    return {};
}

}  // namespace

std::string CheckCodePage(std::string_view bytes) {
    for (const auto check : {CheckFromCp936, CheckFromUtf8, CheckFromUtf16})
        if (auto fault = check(bytes); !fault.empty()) return fault;
    return {};
}

}  // namespace testing_support
