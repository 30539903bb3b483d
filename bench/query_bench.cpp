// SPDX-License-Identifier: MIT
// What one query of the code table costs, against the least a query that
// re-reads the table can do and against other initialization-file readers
// doing the same query on the same table afresh.
//
// Benchmarks are named READER/TABLE/CASE:
//   READER  ReadOnly       open, read whole, close: what the file system alone costs
//           ReadAlone      the same plus one memchr pass, so that every byte is touched
//           KeyLineMemmem  the same plus memmem for the key line's bytes: line break, key, '='
//           KeyMemmem      the same plus memmem for the typed key's bytes alone
//           QueryCode      lookup::QueryCode(key, table)
//           inih           ini_parse's loop on a FILE*, stopped at the match
//           GKeyFile       g_key_file_load_from_file + g_key_file_get_value (UTF-8 copy)
//           QSettings      a new QSettings(IniFormat) per query + value() (UTF-8 copy)
//   TABLE   Shipped (the table beside this program), Rows100k, Rows1M, Words1M (made
//           at start), ShippedUtf8 and ShippedUtf16 (ReadAlone and QueryCode only)
//   CASE    Hit (a key near the table's end), Miss (a character the table lacks)
// bench/report.py runs them and prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>
#include <ini.h>

#ifdef QUORVANE_BENCH_QT
#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>
#endif

#include "bench/BenchTables.h"
#include "lookup/QueryCode.h"

namespace {

namespace fs = std::filesystem;
using bench::Table;

fs::path ShippedPath() {
    return lookup::CodeTablePath();
}

// ---- the least a re-reading query can do --------------------------------

// Open, fstat, read the whole file into a new buffer, then `look` at its
// bytes, close. Returns what `look` says, or false when the file cannot be read.
template <typename Look>
bool ReadAnd(const char* path, Look look) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    auto data = std::make_unique_for_overwrite<char[]>(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data.get() + got, size - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    const bool answer = got == size && look(std::string_view(data.get(), got));
    ::close(fd);
    return answer;
}

bool ReadOnly(const char* path) {
    return ReadAnd(path, [](std::string_view bytes) {
        benchmark::DoNotOptimize(bytes[bytes.size() / 2]);
        return true;
    });
}

// A memchr for a byte no table holds goes over every byte once.
bool ReadAlone(const char* path) {
    return ReadAnd(path, [](std::string_view bytes) {
        const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
        benchmark::DoNotOptimize(nul);
        return nul == nullptr;
    });
}

bool FindBytes(const char* path, std::string_view needle) {
    return ReadAnd(path, [&](std::string_view bytes) {
        return ::memmem(bytes.data(), bytes.size(), needle.data(), needle.size()) != nullptr;
    });
}

// ---- inih ----------------------------------------------------------------

struct InihQuery {
    FILE* file = nullptr;
    std::string_view key;
    bool found = false;
    std::string value;
};

// Returning 0 marks an error for ini_parse, but the library as built here
// (INI_STOP_ON_FIRST_ERROR 0, the default) goes on reading; so the reader
// also reports the end of the file once the handler has its answer.
int InihHandler(void* user, const char* section, const char* name, const char* value) {
    auto* q = static_cast<InihQuery*>(user);
    if (std::strcmp(section, "haoma") == 0 && q->key == name) {
        q->value = value;
        q->found = true;
        return 0;
    }
    return 1;
}

char* InihReader(char* line, int size, void* user) {
    auto* q = static_cast<InihQuery*>(user);
    return q->found ? nullptr : std::fgets(line, size, q->file);
}

std::optional<std::string> InihLookup(const char* path, std::string_view key) {
    InihQuery q;
    q.key = key;
    q.file = std::fopen(path, "rb");
    if (!q.file) return std::nullopt;
    ini_parse_stream(InihReader, &q, InihHandler, &q);
    std::fclose(q.file);
    if (!q.found) return std::nullopt;
    return q.value;
}

// ---- GLib's GKeyFile -----------------------------------------------------

std::optional<std::string> KeyFileLookup(const char* path, const char* keyUtf8) {
    GKeyFile* file = g_key_file_new();
    std::optional<std::string> result;
    if (g_key_file_load_from_file(file, path, G_KEY_FILE_NONE, nullptr)) {
        if (gchar* value = g_key_file_get_value(file, "haoma", keyUtf8, nullptr)) {
            result = value;
            g_free(value);
        }
    }
    g_key_file_free(file);
    return result;
}

// ---- Qt's QSettings ------------------------------------------------------

#ifdef QUORVANE_BENCH_QT
// Qt 6 reads INI files as UTF-8 only, keys included: the GBK table reads as
// garbage to it, so it gets the UTF-8 copy and the UTF-8 key.
QString QSettingsKey(std::string_view keyUtf8) {
    return QStringLiteral("haoma/") +
           QString::fromUtf8(keyUtf8.data(), static_cast<qsizetype>(keyUtf8.size()));
}

std::optional<std::string> QSettingsLookup(const QString& path, const QString& key) {
    const QSettings settings(path, QSettings::IniFormat);
    const QVariant value = settings.value(key);
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}
#endif

// ---- registration --------------------------------------------------------

enum class Case { Hit, Miss };

using TableGetter = std::function<const Table&()>;

// The answer each reader must give, checked once before timing.
bool Expect(benchmark::State& state, const Table& t, Case c, const std::optional<std::string>& got) {
    const std::optional<std::string> want =
        c == Case::Hit ? std::optional<std::string>(t.hitCode) : std::nullopt;
    if (got == want) return true;
    state.SkipWithError("wrong answer before timing");
    return false;
}

void Describe(benchmark::State& state, const Table& t, Case c) {
    state.counters["rows"] = static_cast<double>(t.rows);
    state.counters["bytes"] = static_cast<double>(t.bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.bytes));
    state.SetLabel(c == Case::Hit ? "hit " + t.hitKeyUtf8 : "miss " + t.missKeyUtf8);
}

// The key line's bytes: every table here ends its lines with LF.
std::string KeyLine(std::string_view key) {
    std::string line(1, '\n');
    line.append(key).append(1, '=');
    return line;
}

void BenchMemmem(benchmark::State& state, const Table& t, Case c, const std::string& needle, bool found) {
    const std::string path = t.file.string();
    if (FindBytes(path.c_str(), needle) != found) {
        state.SkipWithError("wrong answer before timing");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(FindBytes(path.c_str(), needle));
    Describe(state, t, c);
}

void BenchKeyMemmem(benchmark::State& state, const TableGetter& table, Case c) {
    const Table& t = table();
    BenchMemmem(state, t, c, c == Case::Hit ? t.hitKey : t.missKey, c == Case::Hit || t.missKeyInside);
}

void BenchKeyLineMemmem(benchmark::State& state, const TableGetter& table, Case c) {
    const Table& t = table();
    BenchMemmem(state, t, c, KeyLine(c == Case::Hit ? t.hitKey : t.missKey), c == Case::Hit);
}

template <bool (*Read)(const char*)>
void BenchRead(benchmark::State& state, const TableGetter& table, Case c) {
    const Table& t = table();
    const std::string path = t.file.string();
    if (!Read(path.c_str())) {
        state.SkipWithError("cannot read the table");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Read(path.c_str()));
    Describe(state, t, c);
}

void BenchQueryCode(benchmark::State& state, const TableGetter& table, Case c) {
    const Table& t = table();
    const std::string& key = c == Case::Hit ? t.hitKey : t.missKey;
    const auto answer = lookup::QueryCode(key, t.file);
    const std::optional<std::string> asPeer = answer == lookup::kNotFoundText ? std::nullopt : answer;
    if (!Expect(state, t, c, asPeer)) return;
    for (auto _ : state) benchmark::DoNotOptimize(lookup::QueryCode(key, t.file));
    Describe(state, t, c);
}

void BenchInih(benchmark::State& state, const TableGetter& table, Case c) {
    const Table& t = table();
    const std::string& key = c == Case::Hit ? t.hitKey : t.missKey;
    const std::string path = t.file.string();
    if (!Expect(state, t, c, InihLookup(path.c_str(), key))) return;
    for (auto _ : state) benchmark::DoNotOptimize(InihLookup(path.c_str(), key));
    Describe(state, t, c);
}

void BenchKeyFile(benchmark::State& state, const TableGetter& table, Case c) {
    const Table& t = table();
    const std::string& key = c == Case::Hit ? t.hitKeyUtf8 : t.missKeyUtf8;
    const std::string path = t.keyFile.string();
    if (!Expect(state, t, c, KeyFileLookup(path.c_str(), key.c_str()))) return;
    for (auto _ : state) benchmark::DoNotOptimize(KeyFileLookup(path.c_str(), key.c_str()));
    Describe(state, t, c);
}

#ifdef QUORVANE_BENCH_QT
void BenchQSettings(benchmark::State& state, const TableGetter& table, Case c) {
    const Table& t = table();
    const QString key = QSettingsKey(c == Case::Hit ? t.hitKeyUtf8 : t.missKeyUtf8);
    const QString path = QString::fromStdString(t.utf8.string());
    if (!Expect(state, t, c, QSettingsLookup(path, key))) return;
    for (auto _ : state) benchmark::DoNotOptimize(QSettingsLookup(path, key));
    Describe(state, t, c);
}
#endif

using Bench = void (*)(benchmark::State&, const TableGetter&, Case);

void RegisterAll() {
    const auto shipped = [] { return ShippedPath(); };
    const std::pair<const char*, TableGetter> tables[] = {
        {"Shipped", [=]() -> const Table& { return bench::ShippedTable(shipped()); }},
        {"Rows100k", [=]() -> const Table& { return bench::GeneratedTable(shipped(), 100'000, "Rows100k"); }},
        {"Rows1M", [=]() -> const Table& { return bench::GeneratedTable(shipped(), 1'000'000, "Rows1M"); }},
        {"Words1M", [=]() -> const Table& { return bench::WordsTable(shipped(), 1'000'000, "Words1M"); }},
        {"ShippedUtf8",
         [=]() -> const Table& { return bench::EncodedShippedTable(shipped(), bench::Encoding::Utf8); }},
        {"ShippedUtf16",
         [=]() -> const Table& { return bench::EncodedShippedTable(shipped(), bench::Encoding::Utf16); }},
    };
    const std::pair<const char*, Bench> readers[] = {
        {"ReadOnly", BenchRead<ReadOnly>},
        {"ReadAlone", BenchRead<ReadAlone>},
        {"KeyLineMemmem", BenchKeyLineMemmem},
        {"KeyMemmem", BenchKeyMemmem},
        {"QueryCode", BenchQueryCode},
        {"inih", BenchInih},
        {"GKeyFile", BenchKeyFile},
#ifdef QUORVANE_BENCH_QT
        {"QSettings", BenchQSettings},
#endif
    };
    for (const auto& [tableName, table] : tables) {
        // The copies in other encodings hold the GBK key's bytes nowhere (and
        // UTF-16 holds every byte, so no memchr goes over all of it).
        const bool encoded = std::string_view(tableName).starts_with("ShippedUtf");
        for (const auto& [readerName, reader] : readers) {
            if (encoded && readerName != std::string_view("ReadOnly") &&
                readerName != std::string_view("QueryCode"))
                continue;
            for (const Case c : {Case::Hit, Case::Miss}) {
                const std::string name =
                    std::string(readerName) + "/" + tableName + "/" + (c == Case::Hit ? "Hit" : "Miss");
                benchmark::RegisterBenchmark(name.c_str(), reader, table, c)->Unit(benchmark::kMicrosecond);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
