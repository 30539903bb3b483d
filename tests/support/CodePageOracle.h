// SPDX-License-Identifier: MIT
// What the code page conversions promise, checked on any bytes: shared by the
// code page fuzzer and by the test that replays its corpus in every build.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// Empty when every conversion of platform/system/CodePage.h keeps its
// promises on `bytes` (taken as code page 936, as UTF-8 and as UTF-16);
// otherwise what went wrong.
std::string CheckCodePage(std::string_view bytes);

}  // namespace testing_support
