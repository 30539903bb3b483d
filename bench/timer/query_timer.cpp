// SPDX-License-Identifier: MIT
// The core of the query benchmark timed with the standard clock alone, so
// that it builds and runs wherever the lookup does (the Windows cross build,
// under Wine, has no Google Benchmark): QueryCode against reading the table
// alone, on the shipped table and on the tables that defeat the usual byte
// searches. Not a test: it prints medians and ratios.
//
//   query_timer [ROUNDS]     (default 300)
//   query_timer --once CHARACTER TABLE     one query, its answer printed
//
// "read only" is ReadRegularFile; "read alone" adds one memchr pass for a
// byte the table lacks, so that every byte is touched.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "lookup/QueryCode.h"
#include "platform/system/CodePage.h"
#include "platform/system/FileBytes.h"

namespace {

namespace fs = std::filesystem;

double MedianMicroseconds(int rounds, const std::function<void()>& run) {
    std::vector<double> times;
    run();
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
    return times[rounds / 2];
}

bool ReadAlone(const fs::path& table) {
    const auto bytes = platform::ReadRegularFile(table);
    return bytes && std::memchr(bytes->View().data(), '\0', bytes->View().size()) == nullptr;
}

std::string ReadAll(const fs::path& path) {
    const auto bytes = platform::ReadRegularFile(path);
    return bytes ? std::string(bytes->View()) : std::string();
}

// The key of the table's last line.
std::string LastKey(const std::string& content) {
    std::size_t end = content.size();
    while (end > 0 && (content[end - 1] == '\r' || content[end - 1] == '\n')) --end;
    const std::size_t begin = content.find_last_of("\r\n", end - 1) + 1;
    return content.substr(begin, content.find('=', begin) - begin);
}

// A code page 936 character whose bytes the table holds nowhere.
std::string AbsentCharacter(const std::string& content) {
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string key{static_cast<char>(lead), static_cast<char>(trail)};
            if (content.find(key) == std::string::npos) return key;
        }
    return "\x81\x40";
}

struct Query {
    const char* name;
    fs::path table;
    std::string key;
};

}  // namespace

int main(int argc, char** argv) {
    // One query, for the figures a process of its own gives (its peak memory).
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        const auto key = platform::Utf8ToCp936(argv[2]);
        const auto value = key ? lookup::QueryCode(*key, fs::u8path(argv[3])) : std::nullopt;
        std::printf("%s\n", value ? platform::Cp936ToUtf8Replacing(*value).c_str() : "");
        return 0;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    std::mt19937_64 random(std::random_device{}());
    const fs::path folder = fs::temp_directory_path() / ("quorvane-timer-" + std::to_string(random()));
    fs::create_directories(folder);
    const auto write = [&](const char* name, const std::string& content) {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
        return path;
    };

    const fs::path shipped = lookup::CodeTablePath();
    const std::string content = ReadAll(shipped);
    const std::string ones = "[haoma]\r\n" + std::string(1'000'000, '1') + "\r\n";
    const fs::path onesTable = write("ones.ini", ones);
    const Query queries[] = {
        {"shipped, hit (last row)", shipped, LastKey(content)},
        {"shipped, miss", shipped, AbsentCharacter(content)},
        {"a line of 1e6 '1', key 50,000 '1' '2' 49,999 '1'", onesTable,
         std::string(50'000, '1') + "2" + std::string(49'999, '1')},
        {"a line of 1e6 '1', key '2' 99,999 '1'", onesTable, "2" + std::string(99'999, '1')},
    };

    std::printf("query_timer: %d rounds each, median wall time\n\n", rounds);
    std::printf(
        "| query | table bytes | read only, us | read alone, us | QueryCode, us | QueryCode / read alone "
        "|\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    int status = 0;
    for (const Query& q : queries) {
        if (fs::file_size(q.table) == 0 || !ReadAlone(q.table)) {
            std::fprintf(stderr, "query_timer: cannot read %s\n", q.table.string().c_str());
            status = 1;
            continue;
        }
        const double readOnly = MedianMicroseconds(rounds, [&] { (void)platform::ReadRegularFile(q.table); });
        const double readAlone = MedianMicroseconds(rounds, [&] { (void)ReadAlone(q.table); });
        const double query = MedianMicroseconds(rounds, [&] { (void)lookup::QueryCode(q.key, q.table); });
        std::printf("| %s | %ju | %.1f | %.1f | %.1f | %.2f |\n", q.name,
                    static_cast<std::uintmax_t>(fs::file_size(q.table)), readOnly, readAlone, query,
                    query / readAlone);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}
