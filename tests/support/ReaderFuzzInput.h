// SPDX-License-Identifier: MIT
// The reader fuzzer's input format, and its oracle, shared by the fuzz target
// and by the test that replays the fuzz corpus in every build.
//
// An input is
//   byte 0      the typed key's length
//   byte 1      the section name's length; 0x80 or more: the section is "haoma"
//               and no name bytes follow
//   byte 2      a buffer size for the CutToBuffer checks
//   then the key's bytes, the section name's bytes, and the rest is the file.
// Short inputs are cut where they end, so every input means something.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

struct ReaderQuery {
    std::string_view content;
    std::string_view section;
    std::string_view key;
    std::size_t bufferSize = 0;
};

ReaderQuery DecodeReaderInput(std::string_view data);

// The bytes that DecodeReaderInput reads back as this query; a section of
// "haoma" is written in the short form.
std::string EncodeReaderInput(std::string_view content, std::string_view section, std::string_view key,
                              unsigned char bufferSize = 16);

// Empty when platform::FindProfileValue agrees with the reference reader on
// `query` and platform::CutToBuffer keeps its promises on the value found (and
// on the file's bytes); otherwise what went wrong.
std::string CheckReader(const ReaderQuery& query);

}  // namespace testing_support
