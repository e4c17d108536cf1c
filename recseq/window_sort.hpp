#pragma once
// Sorting window entries by their records' key bytes, eight bytes at a time: entries are ordered
// by a cached word of key bytes and, where words tie, by input order; each group of tied words
// is then ordered by the next word, until the key bytes are used up. The result is the stable
// order of the keys.

#include "recseq/key_order.hpp"
#include "recseq/window.hpp"

namespace tarv::recseq {

void sort_entries(Entry* first, Entry* last, const char* records, const KeyOrder& order);

} // namespace tarv::recseq
