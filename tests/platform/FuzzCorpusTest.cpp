// SPDX-License-Identifier: MIT
// Every input of the fuzzers' corpora (fuzz/corpus/), checked by the fuzzers'
// own oracles: the findings of earlier fuzzing stay fixed in builds without
// libFuzzer too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/CodePageOracle.h"
#include "support/ReaderFuzzInput.h"

namespace {

template <typename Check>
void CheckCorpus(const std::filesystem::path& folder, Check check) {
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(check(bytes), "") << entry.path().filename();
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << "an empty corpus in " << folder;
}

TEST(FuzzCorpus, ReaderInputsAgreeWithTheReference) {
    CheckCorpus(std::filesystem::path(QUORVANE_FUZZ_CORPUS) / "reader", [](const std::string& bytes) {
        return testing_support::CheckReader(testing_support::DecodeReaderInput(bytes));
    });
}

TEST(FuzzCorpus, CodePageInputsKeepTheConversionsPromises) {
    CheckCorpus(std::filesystem::path(QUORVANE_FUZZ_CORPUS) / "codepage", testing_support::CheckCodePage);
}

}  // namespace
