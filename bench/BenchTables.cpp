// SPDX-License-Identifier: MIT
#include "bench/BenchTables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include <unistd.h>

#include "platform/system/CodePage.h"
#include "platform/system/FileBytes.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

// Owns a uniquely named temporary directory for its lifetime; WorkFolder keeps one in a
// function-local static, so the directory and every table written into it are removed at program
// exit.
class Folder {
public:
    Folder() {
        // mkdtemp replaces the six trailing X characters in place, so the string must be writable
        // and must end in exactly those six.
        std::string pattern = (fs::temp_directory_path() / "quorvane-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        // Errors are swallowed because a destructor running at exit has nowhere to report them.
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Throws rather than returning empty, so an unreadable shipped table stops setup instead of
// yielding a zero-row table.
std::string ReadAll(const fs::path& path) {
    const auto bytes = platform::ReadRegularFile(path);
    if (!bytes) throw std::runtime_error("cannot read " + path.string());
    return std::string(bytes->View());
}

void WriteAll(const fs::path& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // A failed write shows only in the stream state after flush; without this check a short table
    // would be timed as if whole.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Fails hard on bytes outside code page 936 instead of replacing them, so a UTF-8 key or copy is
// never silently altered.
std::string ToUtf8(std::string_view gbk) {
    auto utf8 = platform::Cp936ToUtf8(gbk);
    if (!utf8) throw std::runtime_error("not code page 936 text");
    return *utf8;
}

// key and value are views into the scanned content, so that content must outlive the rows; offset
// is the byte index where the line begins in the whole content.
struct Row {
    std::size_t offset;  // start of the line
    std::string_view key;
    std::string_view value;
};

// The key lines of a table as the generator and the shipped table write them:
// "key=value" CR LF, under a comment line and "[haoma]".
std::vector<Row> KeyLines(std::string_view content) {
    std::vector<Row> rows;
    std::size_t pos = 0;
    bool inSection = false;
    // A last line without LF still counts because a missing LF makes end the content size, and pos
    // = end + 1 then ends the loop.
    while (pos < content.size()) {
        std::size_t end = content.find('\n', pos);
        if (end == content.npos) end = content.size();
        std::string_view line = content.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Lines before the header are ignored; after it, ';' lines and lines without '=' are
        // dropped.
        if (line == "[haoma]")
            inSection = true;
        else if (inSection && !line.empty() && line[0] != ';') {
            const std::size_t eq = line.find('=');
            // For "AB=12345" starting at byte 40, the row is {40, "AB", "12345"}.
            if (eq != line.npos) rows.push_back({pos, line.substr(0, eq), line.substr(eq + 1)});
        }
        pos = end + 1;
    }
    return rows;
}

// The row nearest the end whose key's bytes are first found at that row's own
// line: a plain byte search for it then runs as far as a real lookup must.
const Row& PickHit(std::string_view content, const std::vector<Row>& rows) {
    // `i-- > 0` tests and then decrements, so i runs from size-1 down to 0 and an empty vector
    // never enters the loop.
    for (std::size_t i = rows.size(); i-- > 0;) {
        const Row& row = rows[i];
        const void* first = ::memmem(content.data(), content.size(), row.key.data(), row.key.size());
        // memmem gives the first occurrence in the whole file; when it equals this line's start,
        // no earlier bytes in a comment, key or value match, so a plain search must scan all the
        // way to this line.
        if (first == content.data() + row.offset) return row;
    }
    throw std::runtime_error("no key is first found at its own line");
}

// A CJK ideograph of code page 936 whose bytes the table holds nowhere.
std::string PickMiss(std::string_view content) {
    // Tries two-byte codes with lead 0xB0..0xFE and trail 0x40..0xFE, skipping trail 0x7F, in a
    // fixed order, so the same table always yields the same miss key.
    for (unsigned lead = 0xB0; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string key{static_cast<char>(lead), static_cast<char>(trail)};
            const auto utf8 = platform::Cp936ToUtf8(key);
            // U+4E00..U+9FFF: three bytes starting E4..E9
            if (!utf8 || utf8->size() != 3 || static_cast<unsigned char>((*utf8)[0]) < 0xE4 ||
                static_cast<unsigned char>((*utf8)[0]) > 0xE9)
                continue;
            // Absence is checked over raw bytes, so the key also never appears inside another key
            // or across a character boundary.
            if (!::memmem(content.data(), content.size(), key.data(), key.size())) return key;
        }
    throw std::runtime_error("the table holds every character");
}

// What to look up in a table: by default the row nearest the end that is
// first found at its own line, and a character the table holds nowhere.
struct Keys {
    // A null hit or empty miss makes Describe pick its own; WordsTable passes both.
    const Row* hit = nullptr;
    std::string miss;
};

// Writes the UTF-8 and key-file copies into the work folder under `name`, so names must be
// distinct; rows, bytes and hitOffset describe the GBK content.
Table Describe(std::string name, const fs::path& gbkPath, const std::string& content, Keys keys = {}) {
    const auto rows = KeyLines(content);
    const Row& hit = keys.hit ? *keys.hit : PickHit(content, rows);
    Table t;
    t.name = std::move(name);
    t.rows = rows.size();
    t.bytes = content.size();
    t.file = gbkPath;
    t.hitKey = std::string(hit.key);
    t.hitCode = std::string(hit.value);
    t.hitOffset = hit.offset;
    t.hitKeyUtf8 = ToUtf8(t.hitKey);
    t.missKey = keys.miss.empty() ? PickMiss(content) : keys.miss;
    t.missKeyUtf8 = ToUtf8(t.missKey);

    // Converting the whole file throws if any byte is not code page 936, so the table must be
    // valid GBK throughout.
    const std::string utf8 = ToUtf8(content);
    t.utf8 = WorkFolder() / (t.name + ".utf8.ini");
    WriteAll(t.utf8, utf8);
    // GKeyFile takes only '#' for comments; a ';' line is an error to it.
    std::string keyFile = utf8;
    // Only the first byte of each line is changed, so ';' inside keys or values is kept.
    for (std::size_t pos = 0; pos < keyFile.size();) {
        if (keyFile[pos] == ';') keyFile[pos] = '#';
        const std::size_t end = keyFile.find('\n', pos);
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    t.keyFile = WorkFolder() / (t.name + ".keyfile.ini");
    WriteAll(t.keyFile, keyFile);
    return t;
}

// The generator is seeded from rowCount, so a given row count always produces the same text.
std::string Generate(std::string_view shipped, std::size_t rowCount) {
    const auto shippedRows = KeyLines(shipped);
    std::vector<std::string_view> alphabet;
    alphabet.reserve(shippedRows.size());
    for (const Row& r : shippedRows) alphabet.push_back(r.key);

    std::string out;
    // The shipped comment line and section header.
    const std::size_t body = shipped.find("[haoma]\r\n");
    // body + 9 keeps everything through "[haoma]\r\n", whose length is 9; the header must be
    // present.
    out.append(shipped.substr(0, body + 9));
    // About 12 bytes per line: key, '=', code and CR LF.
    out.reserve(out.size() + rowCount * 12);

    std::mt19937_64 rng(20240601u + rowCount);
    std::vector<std::string_view> singles = alphabet;
    std::shuffle(singles.begin(), singles.end(), rng);
    // The last rows are one-character keys whose characters no other key
    // uses, so the key looked up near the end is, as in the shipped table, one
    // typed character first found at its own line.
    constexpr std::size_t kLastRows = 64;
    // The 64 reserved characters leave the list before `pieces` is copied, so no other key
    // contains them and each occurs only in its own final row.
    const std::vector<std::string_view> last(singles.end() - kLastRows, singles.end());
    singles.resize(singles.size() - kLastRows);
    std::vector<std::string_view> pieces = singles;  // what longer keys are made of

    std::unordered_set<std::string> seen;
    seen.reserve(rowCount * 2);
    std::size_t nextSingle = 0;
    // rng() % 100000 gives 0..99999; one time in ten it is divided by 10 and printed as four
    // digits (12345 becomes "1234"), otherwise as five ("%05u" turns 42 into "00042"); code[8]
    // fits five digits and the NUL.
    auto emit = [&](const std::string& key) {
        out += key;
        out += '=';
        const unsigned digits = static_cast<unsigned>(rng() % 100000);
        char code[8];
        // Four corners and, in nine codes of ten, the extra corner.
        if (rng() % 10 == 0)
            std::snprintf(code, sizeof code, "%04u", digits / 10);
        else
            std::snprintf(code, sizeof code, "%05u", digits);
        out += code;
        out += "\r\n";
    };
    std::string key;
    // i counts emitted rows only, so a rejected duplicate is redrawn; the loop stops kLastRows
    // short to leave room for the reserved rows.
    for (std::size_t i = 0; i + kLastRows < rowCount;) {
        std::size_t length = 1 + rng() % 3;
        // Once every single has been used, a length-1 draw becomes 2, so one-character keys never
        // repeat and the loop still advances.
        if (length == 1 && nextSingle == singles.size()) length = 2;
        key.clear();
        if (length == 1)
            key = singles[nextSingle++];
        else
            for (std::size_t c = 0; c < length; ++c) key += pieces[rng() % pieces.size()];
        // seen stores copies because key is reused on the next pass.
        if (!seen.insert(key).second) continue;
        emit(key);
        ++i;
    }
    for (std::size_t i = 0; i < kLastRows && i < rowCount; ++i) emit(std::string(last[i]));
    return out;
}

// Two-character words: see WordsTable. Returns the table and its miss key.
std::pair<std::string, std::string> GenerateWords(std::string_view shipped, std::size_t rowCount) {
    const auto shippedRows = KeyLines(shipped);
    std::vector<std::string_view> alphabet;
    for (const Row& r : shippedRows) alphabet.push_back(r.key);
    std::mt19937_64 rng(20250101u + rowCount);
    std::shuffle(alphabet.begin(), alphabet.end(), rng);
    constexpr std::size_t kCommon = 64;
    // hit and miss both fall inside common, so many words contain their bytes; keys are always two
    // characters, so neither is ever a key on its own until hit is emitted last.
    const std::string_view hit = alphabet[0], miss = alphabet[1];
    const std::vector<std::string_view> common(alphabet.begin(), alphabet.begin() + kCommon);
    const std::vector<std::string_view> rest(alphabet.begin() + kCommon, alphabet.end());

    std::string out;
    const std::size_t body = shipped.find("[haoma]\r\n");
    out.append(shipped.substr(0, body + 9));
    out.reserve(out.size() + rowCount * 12);
    std::unordered_set<std::string> seen;
    seen.reserve(rowCount * 2);
    auto emit = [&](std::string_view key) {
        char code[8];
        std::snprintf(code, sizeof code, "%05u", static_cast<unsigned>(rng() % 100000));
        out.append(key).append("=").append(code).append("\r\n");
    };
    std::string key;
    for (std::size_t i = 0; i + 1 < rowCount;) {
        std::string_view first = rest[rng() % rest.size()], second = rest[rng() % rest.size()];
        // Half the time one of the two characters, chosen by a further coin toss, is replaced by a
        // common one.
        if (rng() % 2 == 0) (rng() % 2 == 0 ? first : second) = common[rng() % common.size()];
        key.assign(first).append(second);
        if (!seen.insert(key).second) continue;
        emit(key);
        ++i;
    }
    // Appended after every word, so a byte search finds the hit early inside some word while a
    // real lookup must reach the last line.
    emit(hit);
    return {out, std::string(miss)};
}

// UTF-16 LE with its mark, from valid UTF-8.
std::string ToUtf16(std::string_view utf8) {
    // FF FE is the little-endian byte order mark; put then writes each unit low byte first.
    std::string out = "\xFF\xFE";
    const auto put = [&](unsigned unit) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Length from the lead byte: below 0x80 one, below 0xE0 two, below 0xF0 three, else four;
        // the input is taken as valid UTF-8.
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // 0x7F >> n keeps the lead byte's payload bits: E4 B8 80 gives 0x4, then 0x138, then
        // 0x4E00.
        unsigned cp = n == 1 ? c : c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += n;
        if (cp < 0x10000) {
            put(cp);
        } else {
            // Beyond U+FFFF a surrogate pair: U+20000 minus 0x10000 is 0x10000, giving 0xD840 then
            // 0xDC00.
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// A single mutex serializes every table getter, so a table made on first use is built once even if
// benchmarks ask from several threads.
std::mutex& Lock() {
    static std::mutex m;
    return m;
}

}  // namespace

const fs::path& WorkFolder() {
    static const Folder folder;
    return folder.path();
}

const Table& ShippedTable(const fs::path& shipped) {
    std::lock_guard guard(Lock());
    // The initializer runs once; later calls get the first table whatever path they pass.
    static const std::unique_ptr<Table> table = [&] {
        return std::make_unique<Table>(Describe("Shipped", shipped, ReadAll(shipped)));
    }();
    return *table;
}

const Table& GeneratedTable(const fs::path& shipped, std::size_t rows, std::string name) {
    std::lock_guard guard(Lock());
    static std::map<std::string, std::unique_ptr<Table>> tables;
    // Keyed by name alone: a later call with the same name but another row count gets the first
    // table; operator[] inserts the empty slot that the null check fills.
    auto& slot = tables[name];
    if (!slot) {
        const std::string content = Generate(ReadAll(shipped), rows);
        const fs::path path = WorkFolder() / (name + ".ini");
        WriteAll(path, content);
        slot = std::make_unique<Table>(Describe(name, path, content));
    }
    return *slot;
}

const Table& WordsTable(const fs::path& shipped, std::size_t rows, std::string name) {
    std::lock_guard guard(Lock());
    static std::map<std::string, std::unique_ptr<Table>> tables;
    auto& slot = tables[name];
    if (!slot) {
        const auto [content, miss] = GenerateWords(ReadAll(shipped), rows);
        const fs::path path = WorkFolder() / (name + ".ini");
        WriteAll(path, content);
        const auto lines = KeyLines(content);
        // lines.back() is the hit row emitted last, and Describe copies its strings while lines is
        // still alive.
        slot = std::make_unique<Table>(Describe(name, path, content, Keys{&lines.back(), miss}));
        // The miss key's bytes stand inside many words, so KeyMemmem expects to find them there.
        slot->missKeyInside = true;
    }
    return *slot;
}

const Table& EncodedShippedTable(const fs::path& shipped, Encoding encoding) {
    // Called before taking Lock because ShippedTable locks the same non-recursive mutex; reversing
    // the order would deadlock.
    const Table& gbk = ShippedTable(shipped);
    std::lock_guard guard(Lock());
    static std::map<Encoding, std::unique_ptr<Table>> tables;
    auto& slot = tables[encoding];
    if (!slot) {
        // The copy keeps the GBK keys, codes, rows and hitOffset; only name, file and bytes
        // change.
        Table t = gbk;
        if (encoding == Encoding::Utf8) {
            t.name = "ShippedUtf8";
            t.file = gbk.utf8;
        } else {
            t.name = "ShippedUtf16";
            t.file = WorkFolder() / "Shipped.utf16.ini";
            WriteAll(t.file, ToUtf16(ReadAll(gbk.utf8)));
        }
        // bytes becomes the encoded file's size on disk, not the GBK size copied from gbk.
        t.bytes = static_cast<std::size_t>(fs::file_size(t.file));
        slot = std::make_unique<Table>(std::move(t));
    }
    return *slot;
}

}  // namespace bench
