// SPDX-License-Identifier: MIT
#include "platform/system/ProgramFile.h"

#include <gtest/gtest.h>

namespace {

using String = std::filesystem::path::string_type;

// ProgramFileName must give the running executable's absolute path; the stem check ties the test
// to its program's built name, so renaming that target fails here.
TEST(ProgramFile, NamesThisTestProgram) {
    const auto self = platform::ProgramFileName();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(self.is_absolute());
    EXPECT_TRUE(std::filesystem::is_regular_file(self));
    EXPECT_EQ(self.stem(), "platform_system_tests");
}

TEST(ProgramFile, DirectoryEndsInItsSeparator) {
    // DirectoryPart takes and returns the native string type, so the directory plus the native
    // file name must give the whole path back, e.g. "/usr/lib/q/" + "q". That holds only if the
    // directory keeps its trailing separator.
    const auto dir = platform::DirectoryPart(platform::ProgramFileName().native());
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(std::filesystem::path(dir + String(platform::ProgramFileName().filename().native())),
              platform::ProgramFileName());
}

// Where the cut falls differs by platform: Windows names a module with
// backslashes and may end a drive with a colon; elsewhere only '/' separates.
struct Cut {
    // The path that is cut.
    const char* fileName;
    // The expected directory, separator included; empty when the name has no separator.
    const char* directory;
};

#ifdef _WIN32
// On Windows a drive's colon also ends the directory ("C:quorvane.exe" gives "C:"), and so does a
// backslash.
const Cut kCuts[] = {
    {"C:\\Program Files\\Q\\quorvane.exe", "C:\\Program Files\\Q\\"},
    {"C:quorvane.exe", "C:"},
    {"\\\\server\\share\\q.exe", "\\\\server\\share\\"},
    {"quorvane.exe", ""},
};
#else
// Here a colon and a backslash are ordinary name characters, so "/opt/a:b\\c/quorvane" is cut only
// after its last '/'.
const Cut kCuts[] = {
    {"/usr/lib/quorvane/quorvane", "/usr/lib/quorvane/"},
    {"/quorvane", "/"},
    {"/opt/a:b\\c/quorvane", "/opt/a:b\\c/"},
    {"quorvane", ""},
};
#endif

TEST(ProgramFile, DirectoryPartCutsAfterTheLastSeparator) {
    // Both sides go through path(...).native(), so the strings compare in the platform's own
    // character type; streaming fileName names the row that failed.
    for (const Cut& cut : kCuts)
        EXPECT_EQ(platform::DirectoryPart(std::filesystem::path(cut.fileName).native()),
                  std::filesystem::path(cut.directory).native())
            << cut.fileName;
}

}  // namespace
