#pragma once
// --unique: one entry per name, extension, uploader and size across the catalogs of a run, by
// the workbench's rule for duplicates: the entry from the highest library stays, and among equal
// libraries the first one read.
//
// The first pass over the catalogs shows the filter every entry that fits the index, in order;
// the second asks, in the same order, which to keep. The filter holds one key per distinct
// entry, so its memory grows with the number of different entries, not with the catalogs' size.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/entry_fields.hpp"

namespace tarv::catexport {

class DuplicateFilter {
public:
    // First pass: the next entry's fields.
    void note(const EntryFields& fields);
    // Second pass: whether the next entry stays.
    bool keep_next();
    std::int64_t dropped() const { return dropped_; }

private:
    struct Holder {
        std::string library; // right-justified in the index's two columns
        std::size_t ordinal = 0;
    };
    std::unordered_map<std::string, Holder> holders_;
    std::vector<bool> kept_; // per entry, in order; decided as the first pass goes
    std::size_t next_ = 0;
    std::int64_t dropped_ = 0;
};

} // namespace tarv::catexport
