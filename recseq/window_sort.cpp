#include "recseq/window_sort.hpp"

#include <algorithm>

namespace tarv::recseq {
namespace {

bool word_then_input(const Entry& a, const Entry& b) {
    return a.word < b.word || (a.word == b.word && a.ref < b.ref);
}

// Caches key bytes depth..depth+7 of each entry's record.
void load_words(Entry* first, Entry* last, const char* records, const KeyOrder& order,
                std::size_t depth) {
    constexpr std::ptrdiff_t kAhead = 8;
    for (Entry* entry = first; entry != last; ++entry) {
        if (last - entry > kAhead)
            __builtin_prefetch(records + ref_position(entry[kAhead].ref));
        entry->word =
            order.key_word(records + ref_position(entry->ref), ref_length(entry->ref), depth);
    }
}

bool all_words_equal(const Entry* first, const Entry* last) {
    return std::all_of(first, last, [first](const Entry& e) { return e.word == first->word; });
}

// Orders [first, last) whose words hold key bytes from `depth` on. `in_input_order` says the
// range is already in input order, as every tied group of the level above is.
void sort_level(Entry* first, Entry* last, const char* records, const KeyOrder& order,
                std::size_t depth, bool in_input_order) {
    if (!(in_input_order && all_words_equal(first, last)))
        std::sort(first, last, word_then_input);
    const std::size_t next = depth + 8;
    if (next >= order.width())
        return;
    for (Entry* group = first; group != last;) {
        Entry* end = group + 1;
        while (end != last && end->word == group->word)
            ++end;
        if (end - group > 1) {
            load_words(group, end, records, order, next);
            sort_level(group, end, records, order, next, true);
        }
        group = end;
    }
}

} // namespace

void sort_entries(Entry* first, Entry* last, const char* records, const KeyOrder& order) {
    if (last - first < 2)
        return;
    load_words(first, last, records, order, 0);
    sort_level(first, last, records, order, 0, false);
}

} // namespace tarv::recseq
