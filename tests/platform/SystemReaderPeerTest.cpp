// SPDX-License-Identifier: MIT
// Our profile reader against the system's GetPrivateProfileStringA, over the
// reader's table of cases, with the ANSI code page 936. Built when cross
// compiling, where the system is Wine: the places where Wine's reader is known
// to answer otherwise are listed, each with its reason, in
// wine_differences.txt beside this program. A difference that is not listed
// fails, and so does a listed one that is gone.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ProfileReaderCases.h"
#include "platform/system/ProfileReader.h"
#include "platform/system/ProgramFile.h"
#include "support/TempDir.h"

namespace {

using profile_reader_cases::Case;

constexpr std::size_t kBufferSize = 2048;
constexpr char kDefault[] = "<none>";

// Printable ASCII as it is, every other byte as \xHH.
std::string Shown(std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out + "\"";
}

std::string SystemAnswer(const Case& c, const std::filesystem::path& file) {
    std::vector<char> buffer(kBufferSize);
    const DWORD n = GetPrivateProfileStringA(c.section.c_str(), c.key.c_str(), kDefault, buffer.data(),
                                             static_cast<DWORD>(buffer.size()), file.string().c_str());
    return std::string(buffer.data(), n);
}

// "case name | reason" lines; blank lines and lines starting with '#' aside.
std::map<std::string, std::string> ListedDifferences(const std::filesystem::path& list) {
    std::map<std::string, std::string> listed;
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto bar = line.find(" | ");
        EXPECT_NE(bar, line.npos) << "a line without its reason: " << line;
        if (bar != line.npos) listed.emplace(line.substr(0, bar), line.substr(bar + 3));
    }
    return listed;
}

TEST(SystemProfileReader, DiffersFromOursOnlyWhereListed) {
    ASSERT_EQ(GetACP(), 936u) << "the cases are code page 936 text";
    const auto list = platform::ProgramFileName().replace_filename("wine_differences.txt");
    const auto listed = ListedDifferences(list);
    ASSERT_FALSE(listed.empty()) << list;

    const testing_support::TempDir dir;
    std::set<std::string> differing;
    int index = 0;
    for (const Case& c : profile_reader_cases::Cases()) {
        ++index;
        if (c.key.find('\0') != c.key.npos || c.section.find('\0') != c.section.npos) {
            std::cout << "not asked, the system takes no nul in a name: " << c.name << "\n";
            continue;
        }
        // A file of its own for each case: the system's reader may keep a
        // file it has read, and a rewrite can keep its time stamp.
        const auto file = dir.Write("case" + std::to_string(index) + ".ini", c.content);
        const std::string ours = platform::ReadProfileString(c.section, c.key, kDefault, kBufferSize, file);
        const std::string system = SystemAnswer(c, file);
        if (ours == system) continue;
        differing.insert(c.name);
        std::cout << "differs: " << c.name << ": ours " << Shown(ours) << ", the system's " << Shown(system)
                  << "\n";
    }
    for (const auto& name : differing)
        if (!listed.contains(name)) ADD_FAILURE() << "a difference that is not listed: " << name;
    for (const auto& [name, reason] : listed)
        if (!differing.contains(name)) ADD_FAILURE() << "listed, but no longer differs: " << name;
}

}  // namespace
