#pragma once
// The order the keys put records in, as a string of key bytes: each key's bytes in table order,
// a descending key's bytes inverted, so that comparing two such strings byte by byte (unsigned)
// gives the order of the keys. Bytes of a key beyond a record's end count as zero, as in a
// cleared record slot: the record's own line end, then zeros.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "recseq/sort_key.hpp"

namespace tarv::recseq {

class KeyOrder {
public:
    explicit KeyOrder(const std::vector<SortKey>& keys);

    // The number of key bytes of a record.
    std::size_t width() const { return source_.size(); }

    // <0, 0 or >0 as record a sorts before, with, or after record b.
    int compare(std::string_view a, std::string_view b) const { return compare_from(a, b, 0); }
    // The same, over the key bytes from `depth` on (the bytes before are known to be equal).
    int compare_from(std::string_view a, std::string_view b, std::size_t depth) const;

    // Writes the record's width() key bytes to out.
    void key_bytes(std::string_view record, unsigned char* out) const;

    // Key bytes depth..depth+7 as one number, first byte highest; past width() they are 0.
    std::uint64_t key_word(std::string_view record, std::size_t depth) const {
        return key_word(record.data(), record.size(), depth);
    }
    std::uint64_t key_word(const char* record, std::size_t length, std::size_t depth) const;

private:
    // A word of key bytes that lie side by side in the record with one direction can be read
    // with one load.
    struct WordPlan {
        bool contiguous = false;
        std::uint32_t start = 0; // record position of the word's first byte
        std::uint64_t keep = 0;  // the word's bytes that are key bytes
        std::uint64_t flip = 0;  // the bits to invert
        std::uint32_t reach = 0; // one past the last record position the word reads
    };

    std::uint64_t key_word_bytewise(const char* record, std::size_t length,
                                    std::size_t depth) const;

    std::vector<std::uint32_t> source_; // record position of each key byte
    std::vector<unsigned char> flip_;   // 0xFF for the bytes of a descending key, else 0
    std::vector<WordPlan> plans_;       // one per word of 8 key bytes
};

} // namespace tarv::recseq
