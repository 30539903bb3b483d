// SPDX-License-Identifier: MIT
// The reference reader that the fuzzer holds the profile reader to must itself
// pass the reader's table of cases.
#include "support/ReferenceReader.h"

#include <gtest/gtest.h>

#include "platform/ProfileReaderCases.h"

namespace {

using profile_reader_cases::Case;

class ReferenceReaderCase : public ::testing::TestWithParam<Case> {};

TEST_P(ReferenceReaderCase, FindsWhatTheReaderFinds) {
    const Case& c = GetParam();
    EXPECT_EQ(testing_support::ReferenceFindProfileValue(c.content, c.section, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(Rules, ReferenceReaderCase, ::testing::ValuesIn(profile_reader_cases::Cases()),
                         [](const auto& info) { return profile_reader_cases::TestName(info.param); });

}  // namespace
