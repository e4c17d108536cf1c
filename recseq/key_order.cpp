/*
 * Flattens the sort keys into one list of record positions, each with an inversion mask, and
 * groups them into words of 8 key bytes with a precomputed plan per word. compare_from and the
 * merge compare records one word at a time, so most comparisons end at the first word. key_word
 * takes the fastest route the plan and record length allow: one load, a gather without end checks,
 * or the bytewise fallback.
 */
#include "recseq/key_order.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tarv::recseq {

// Each key byte gets its own entry: a descending key at offset 4 with length 3 adds positions 4, 5
// and 6, each with mask 0xFF.
KeyOrder::KeyOrder(const std::vector<SortKey>& keys) {
    for (const SortKey& key : keys) {
        for (std::uint32_t i = 0; i < key.length; ++i) {
            source_.push_back(key.offset + i);
            flip_.push_back(key.descending ? 0xFF : 0x00);
        }
    }
    // A last word with fewer than 8 key bytes keeps only those in `keep`, so 3 bytes give
    // 0xFFFFFF0000000000 and the rest read as zero, as the bytewise path pads them.
    for (std::size_t depth = 0; depth < source_.size(); depth += 8) {
        WordPlan plan;
        const std::size_t bytes = std::min<std::size_t>(8, source_.size() - depth);
        plan.contiguous = true;
        plan.start = source_[depth];
        for (std::size_t i = 0; i < bytes; ++i) {
            plan.contiguous = plan.contiguous && source_[depth + i] == plan.start + i &&
                              flip_[depth + i] == flip_[depth];
            plan.reach = std::max(plan.reach, source_[depth + i] + 1);
            // Byte i goes to bits 56-8i, so the first key byte is the highest and unsigned word
            // order matches byte order.
            const std::uint64_t byte_mask = 0xFFull << (8 * (7 - i));
            plan.keep |= byte_mask;
            if (flip_[depth + i] != 0)
                plan.flip |= byte_mask;
        }
        plans_.push_back(plan);
    }
}

// Depths that are multiples of 8 take the planned paths in key_word; any other depth goes
// bytewise.
int KeyOrder::compare_from(std::string_view a, std::string_view b, std::size_t depth) const {
    for (; depth < source_.size(); depth += 8) {
        const std::uint64_t x = key_word(a, depth);
        const std::uint64_t y = key_word(b, depth);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

void KeyOrder::key_bytes(std::string_view record, unsigned char* out) const {
    const std::size_t n = source_.size();
    for (std::size_t j = 0; j < n; ++j) {
        const std::uint32_t at = source_[j];
        const auto byte = static_cast<unsigned char>(at < record.size() ? record[at] : 0);
        out[j] = static_cast<unsigned char>(byte ^ flip_[j]);
    }
}

std::uint64_t KeyOrder::key_word(const char* record, std::size_t length, std::size_t depth) const {
    if (depth % 8 == 0 && depth < source_.size()) {
        const WordPlan& plan = plans_[depth / 8];
        // The load covers 8 record bytes even when fewer are key bytes, so the whole 8 must lie in
        // the record; `keep` drops the extras.
        if (plan.contiguous && plan.start + 8 <= length) {
            std::uint64_t word = 0;
            std::memcpy(&word, record + plan.start, 8);
            if constexpr (std::endian::native == std::endian::little)
                word = __builtin_bswap64(word);
            return (word & plan.keep) ^ plan.flip;
        }
        if (plan.reach <= length) {
            // Every byte of the word lies in the record: no checks for its end.
            const std::size_t end = std::min(depth + 8, source_.size());
            std::uint64_t word = 0;
            for (std::size_t j = depth; j < end; ++j) {
                word = (word << 8) | static_cast<unsigned char>(record[source_[j]] ^ flip_[j]);
            }
            // A short final word is moved to the top: with 3 key bytes left, the shift is 40 bits.
            return word << (8 * (depth + 8 - end));
        }
    }
    // Used when bytes may lie past the record's end, or when depth is not on a word boundary.
    return key_word_bytewise(record, length, depth);
}

std::uint64_t KeyOrder::key_word_bytewise(const char* record, std::size_t length,
                                          std::size_t depth) const {
    const std::size_t n = source_.size();
    std::uint64_t word = 0;
    for (std::size_t j = depth; j < depth + 8; ++j) {
        unsigned char byte = 0;
        if (j < n) {
            const std::uint32_t at = source_[j];
            byte = static_cast<unsigned char>(
                (at < length ? static_cast<unsigned char>(record[at]) : 0) ^ flip_[j]);
        }
        word = (word << 8) | byte;
    }
    return word;
}

} // namespace tarv::recseq
