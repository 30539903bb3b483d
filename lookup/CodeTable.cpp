// SPDX-License-Identifier: MIT
#include "lookup/CodeTable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "lookup/QueryCode.h"
#include "platform/system/ProfileReader.h"

namespace lookup {

namespace {

std::string Utf8Name(const std::filesystem::path& file) {
    const std::u8string name = file.u8string();
    return {name.begin(), name.end()};
}

constexpr bool IsAsciiLetter(unsigned char c) {
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

constexpr char FoldAny(char c) {
    return IsAsciiLetter(static_cast<unsigned char>(c)) ? static_cast<char>(c | 0x20) : c;
}

// FNV-1a, mixed at its end, of the key with every ASCII letter byte in lower case: the keys the
// reader takes for one (FoldedProfileKey) hash alike.
std::size_t Hash(std::string_view key) {
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : key) {
        hash = (hash ^ static_cast<unsigned char>(FoldAny(c))) * 1099511628211u;
    }
    // its high bits mixed into the low ones, which pick the slot
    hash = (hash ^ (hash >> 33)) * 0xFF51AFD7ED558CCDu;
    return static_cast<std::size_t>(hash ^ (hash >> 33));
}

bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a == b) return true;
    // Folding every letter byte, a trail byte's too, makes keys equal that the
    // reader may still tell apart, never the other way round.
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return FoldAny(x) == FoldAny(y); }) &&
           platform::FoldedProfileKey(a) == platform::FoldedProfileKey(b);
}

}  // namespace

CodeTable::CodeTable(const std::filesystem::path& file) : name_(Utf8Name(file)) {
    using Kind = TableError::Kind;
    if (file.empty())
        throw TableError(Kind::Unread, "the program's own file name, beside which MB.ini lies, is unknown");
    auto table = platform::ReadTableFile(file);
    if (!table.bytes) throw TableError(Kind::Unread, name_ + ": " + table.why);
    try {
        if (!platform::HasProfileSection(table.bytes->View(), kTableSection))
            throw TableError(Kind::NotCodeTable, name_ + ": not a code table: it has no section [" +
                                                     std::string(kTableSection) + "]");
    } catch (const std::bad_alloc&) {
        throw TableError(Kind::Unread, name_ + ": too large for the memory left");
    }
    bytes_ = std::move(table.bytes);
}

void CodeTable::Index() const {
    if (!bytes_) return;
    try {
        const std::string_view content = bytes_->View();
        // about the rows' size, in a table of code page 936
        rows_.reserve(content.size() + 64);
        // a row in each 12 bytes, of two characters and a code
        slots_.assign(std::bit_ceil(std::max<std::size_t>(content.size() / 12, 64)), 0);
        platform::ForEachProfileRow(content, kTableSection,
                                    [&](std::string_view key, std::string_view value) { Add(key, value); });
    } catch (const std::exception&) {
        // std::bad_alloc, or std::length_error past what a string holds
        throw TableError(TableError::Kind::Unread, name_ + ": too large for the memory left");
    }
    bytes_.reset();
}

std::optional<std::string> CodeTable::Find(std::string_view key) const {
    // A few keys cost less searched for than the whole table indexed.
    if (bytes_ && ++searches_ <= 16) {
        try {
            return platform::FindProfileValue(bytes_->View(), kTableSection, key);
        } catch (const std::bad_alloc&) {
            throw TableError(TableError::Kind::Unread, name_ + ": too large for the memory left");
        }
    }
    Index();
    const std::uint32_t place = slots_[SlotOf(key)];
    if (place == 0) return std::nullopt;
    return std::string(RowAt(place - 1).value);
}

void CodeTable::ForEachRow(const RowFilter& keep, const RowVisitor& visit) const {
    if (!bytes_) {
        for (std::size_t at = 0; at < rows_.size();) {
            const Row row = RowAt(at);
            if (keep(row.value)) visit(row.key, row.value);
            at = row.next;
        }
        return;
    }
    try {
        const std::string_view content = bytes_->View();
        struct Kept {
            std::string key, value;
            std::size_t row;
        };
        std::vector<Kept> kept;
        std::size_t row = 0;
        platform::ForEachProfileRow(content, kTableSection,
                                    [&](std::string_view key, std::string_view value) {
                                        if (keep(value))
                                            kept.push_back({std::string(key), std::string(value), row});
                                        ++row;
                                    });
        if (kept.empty()) return;
        // The first row of each kept key: a key kept at a later row of its own
        // is not the one the window finds.
        std::unordered_map<std::string, std::size_t> first;
        std::unordered_set<std::size_t> hashes;
        for (const auto& k : kept) hashes.insert(Hash(k.key));
        row = 0;
        platform::ForEachProfileRow(content, kTableSection, [&](std::string_view key, std::string_view) {
            if (row <= kept.back().row && hashes.contains(Hash(key)))
                first.try_emplace(platform::FoldedProfileKey(key), row);
            ++row;
        });
        for (const auto& k : kept)
            if (first.at(platform::FoldedProfileKey(k.key)) == k.row) visit(k.key, k.value);
    } catch (const std::bad_alloc&) {
        throw TableError(TableError::Kind::Unread, name_ + ": too large for the memory left");
    }
}

std::string_view CodeTable::KeyAt(std::size_t at) const {
    std::size_t keySize = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(rows_[at++]);
        keySize |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80) break;
    }
    return {rows_.data() + at, keySize};
}

CodeTable::Row CodeTable::RowAt(std::size_t at) const {
    const std::string_view key = KeyAt(at);
    const char* value = key.data() + key.size();
    const auto* end =
        static_cast<const char*>(std::memchr(value, '\0', rows_.size() - (value - rows_.data())));
    return {key, std::string_view(value, static_cast<std::size_t>(end - value)),
            static_cast<std::size_t>(end + 1 - rows_.data())};
}

std::size_t CodeTable::SlotOf(std::string_view key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask)
        if (slots_[slot] == 0 || SameKey(KeyAt(slots_[slot] - 1), key)) return slot;
}

void CodeTable::Grow() const {
    std::vector<std::uint32_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    for (const std::uint32_t place : old)
        if (place != 0) slots_[SlotOf(KeyAt(place - 1))] = place;
}

void CodeTable::Add(std::string_view key, std::string_view value) const {
    const std::size_t slot = SlotOf(key);
    // a repeated key: its first row counts
    if (slots_[slot] != 0) return;
    if (rows_.size() >= std::numeric_limits<std::uint32_t>::max() - key.size() - value.size() - 8)
        throw std::bad_alloc();
    slots_[slot] = static_cast<std::uint32_t>(rows_.size() + 1);
    std::size_t size = key.size();
    for (; size >= 0x80; size >>= 7) rows_ += static_cast<char>(0x80 | (size & 0x7F));
    rows_ += static_cast<char>(size);
    rows_ += key;
    rows_ += value;
    rows_ += '\0';
    // at most three quarters full
    if (++count_ * 4 > slots_.size() * 3) Grow();
}

std::vector<std::string_view> Codes(std::string_view value) {
    std::vector<std::string_view> codes;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (auto i = value.begin(); i != value.end();) {
        const auto begin = std::find_if_not(i, value.end(), blank);
        i = std::find_if(begin, value.end(), blank);
        if (begin != i) codes.emplace_back(begin, i);
    }
    return codes;
}

std::string Places(std::string_view code) {
    std::string places(code);
    std::erase(places, '.');
    return places;
}

std::optional<CodePattern> CodePattern::Parse(std::string_view pattern) {
    const auto place = [](char c) { return (c >= '0' && c <= '9') || c == '?'; };
    // one point, only before the fifth place: 4744.7
    std::string places(pattern);
    if (places.size() == 6 && places[4] == '.') places.erase(4, 1);
    if (places.empty() || places.size() > 5 || !std::all_of(places.begin(), places.end(), place))
        return std::nullopt;
    return CodePattern(std::move(places));
}

CodePattern::Match CodePattern::Of(std::string_view value) const {
    // Code by code, without a copy: this runs for every row of the table.
    Match best = Match::None;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (std::size_t i = 0; i < value.size();) {
        if (blank(value[i])) {
            ++i;
            continue;
        }
        // the code's places, a point left out, as far as a pattern reaches
        char places[5];
        std::size_t count = 0;
        for (; i < value.size() && !blank(value[i]); ++i)
            if (value[i] != '.' && count++ < 5) places[count - 1] = value[i];
        const auto same = [&](std::size_t n) {
            return std::equal(places_.begin(), places_.begin() + static_cast<std::ptrdiff_t>(n), places,
                              [](char p, char c) { return p == '?' || p == c; });
        };
        if (places_.size() <= count && same(places_.size())) return Match::Full;
        // four places known, the fifth not
        if (places_.size() == 5 && count == 4 && same(4)) best = Match::FourKnown;
    }
    return best;
}

}  // namespace lookup
