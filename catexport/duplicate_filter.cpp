#include "catexport/duplicate_filter.hpp"

#include "common/text.hpp"

namespace tarv::catexport {

namespace {

constexpr std::size_t kLibraryColumns = 2;

// The texts the index compares, as its columns hold them: without trailing blanks.
std::string_view index_text(std::string_view text) {
    return strip_trailing(text, ' ');
}

std::string duplicate_key(const EntryFields& fields) {
    std::string key;
    for (const std::string_view part :
         {fields.name, fields.extension, fields.uploader, fields.size}) {
        key.append(index_text(part));
        key += '\0';
    }
    return key;
}

// The library as the sort compares it: right-justified in its columns.
std::string library_rank(std::string_view library) {
    std::string rank(index_text(library));
    right_justify(rank, kLibraryColumns, ' ');
    return rank;
}

} // namespace

void DuplicateFilter::note(const EntryFields& fields) {
    const std::size_t ordinal = kept_.size();
    std::string rank = library_rank(fields.library);
    const auto [at, first] = holders_.try_emplace(duplicate_key(fields), Holder{rank, ordinal});
    if (first) {
        kept_.push_back(true);
        return;
    }
    Holder& holder = at->second;
    if (rank > holder.library) {
        kept_[holder.ordinal] = false;
        holder = Holder{std::move(rank), ordinal};
        kept_.push_back(true);
    } else {
        kept_.push_back(false);
    }
    ++dropped_;
}

bool DuplicateFilter::keep_next() {
    // An entry the first pass did not see (the catalog grew in between) has no rival known.
    if (next_ >= kept_.size()) {
        ++next_;
        return true;
    }
    return kept_[next_++];
}

} // namespace tarv::catexport
