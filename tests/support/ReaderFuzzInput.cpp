// SPDX-License-Identifier: MIT
#include "support/ReaderFuzzInput.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/system/ProfileReader.h"
#include "support/HexBytes.h"
#include "support/ReferenceReader.h"

namespace testing_support {

namespace {

// The section an input names when its section byte is 0x80 or more; EncodeReaderInput writes
// exactly this name in that short form, so no name bytes follow the key.
constexpr std::string_view kDefaultSection = "haoma";

// The found value's bytes in hex between brackets, or "not found", so a failure message tells an
// empty value from no value.
std::string Show(const std::optional<std::string>& value) {
    return value ? "[" + Hex(*value) + "]" : "not found";
}

// What CutToBuffer must give: the longest run of whole characters from the
// start that leaves room for the terminating zero.
std::string CheckCut(std::string_view text, std::size_t bufferSize) {
    const std::string cut = platform::CutToBuffer(text, bufferSize);
    std::size_t expected = 0;
    if (bufferSize > 0) {
        // One byte of the buffer is kept for the terminating zero, so a buffer size of 0 expects
        // an empty cut, and so does a size of 1.
        const std::size_t room = bufferSize - 1;
        if (text.size() <= room) {
            expected = text.size();
        } else {
            // When the text does not fit whole, characters are added only while they fit, so a
            // character is never split: for B0 A1 41 with a buffer of 3 the room is 2, B0 A1 fits
            // and 41 would make 3, so the first 2 bytes are expected.
            for (const auto c : Cp936Characters(text)) {
                if (expected + c.size() > room) break;
                expected += c.size();
            }
        }
    }
    // The cut must equal that prefix byte for byte, so a cut of the right length with other bytes
    // also fails.
    if (cut != text.substr(0, expected))
        return "CutToBuffer(" + Hex(text) + ", " + std::to_string(bufferSize) + ") gave [" + Hex(cut) +
               "], not the first " + std::to_string(expected) + " bytes";
    return {};
}

}  // namespace

ReaderQuery DecodeReaderInput(std::string_view data) {
    ReaderQuery query;
    // Header bytes past the end read as 0, so a one-byte input decodes to an empty key, an empty
    // section and a buffer size of 0.
    const auto byte = [&](std::size_t i) {
        return i < data.size() ? static_cast<unsigned char>(data[i]) : 0u;
    };
    const std::size_t keyLength = byte(0);
    const unsigned sectionByte = byte(1);
    query.bufferSize = byte(2);
    data.remove_prefix(std::min<std::size_t>(3, data.size()));
    // substr clamps, so a key length past the remaining bytes takes all of them and leaves the
    // section and file empty; the prefix removed is the key's real size for the same reason.
    query.key = data.substr(0, keyLength);
    data.remove_prefix(query.key.size());
    // Only bytes 0..7F are name lengths; 80..FF pick the default section and take no bytes from
    // the input.
    if (sectionByte >= 0x80) {
        query.section = kDefaultSection;
    } else {
        query.section = data.substr(0, sectionByte);
        data.remove_prefix(query.section.size());
    }
    // The query's views point into the caller's bytes and are valid only while those bytes live.
    query.content = data;
    return query;
}

std::string EncodeReaderInput(std::string_view content, std::string_view section, std::string_view key,
                              unsigned char bufferSize) {
    const bool shortForm = section == kDefaultSection;
    std::string out;
    out += static_cast<char>(key.size());
    out += static_cast<char>(shortForm ? 0x80 : section.size());
    out += static_cast<char>(bufferSize);
    out += key;
    if (!shortForm) out += section;
    out += content;
    return out;
}

std::string CheckReader(const ReaderQuery& query) {
    const auto actual = platform::FindProfileValue(query.content, query.section, query.key);
    const auto expected = ReferenceFindProfileValue(query.content, query.section, query.key);
    if (actual != expected)
        return "FindProfileValue(file [" + Hex(query.content) + "], section [" + Hex(query.section) +
               "], key [" + Hex(query.key) + "]) gave " + Show(actual) + ", the reference " + Show(expected);
    // The walk of the section's rows finds what the search finds.
    std::map<std::string, std::string> first;
    std::string fault;
    const bool section = platform::ForEachProfileRow(
        query.content, query.section, [&](std::string_view key, std::string_view value) {
            // Only the first row seen for each folded key is compared with the search, and once a
            // fault is recorded the rest are skipped, so the message names the earliest
            // disagreement.
            if (!first.emplace(platform::FoldedProfileKey(key), value).second || !fault.empty()) return;
            if (const auto found = platform::FindProfileValue(query.content, query.section, key);
                found != value)
                fault = "in file [" + Hex(query.content) + "], section [" + Hex(query.section) +
                        "], the walk gave key [" + Hex(key) + "] the value [" + Hex(value) +
                        "], FindProfileValue " + Show(found);
        });
    if (!fault.empty()) return fault;
    // The section is there when the walk finds it, and where a value is found.
    if (section != platform::HasProfileSection(query.content, query.section) || (actual && !section))
        return "in file [" + Hex(query.content) + "], section [" + Hex(query.section) + "]: the walk " +
               (section ? "found" : "did not find") + " the section, HasProfileSection not";
    // The walk's first value for the queried key must equal the search's answer, whether found or
    // not.
    const auto row = first.find(platform::FoldedProfileKey(query.key));
    if (const auto walked = row == first.end() ? std::nullopt : std::optional(row->second); walked != actual)
        return "in file [" + Hex(query.content) + "], section [" + Hex(query.section) +
               "], the walk gave key [" + Hex(query.key) + "] " + Show(walked) + ", FindProfileValue " +
               Show(actual);
    if (actual) {
        // Sizes 0 to 3 cut into the first characters, the value's own size leaves one byte too
        // few, and one more lets the whole value fit.
        for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3},
                                       actual->size(), actual->size() + 1, query.bufferSize})
            if (auto fault = CheckCut(*actual, size); !fault.empty()) return fault;
    }
    // The file's own bytes are cut too, at the fuzzed size, so CutToBuffer also meets text that no
    // value could hold.
    return CheckCut(query.content, query.bufferSize);
}

}  // namespace testing_support
