#pragma once
// Merging sorted sequences of records into one.

#include <string_view>
#include <vector>

#include "recseq/key_order.hpp"
#include "recseq/record_sinks.hpp"

namespace tarv::recseq {

// A sorted sequence of records: a run in the temporary file, or a sorted part of the window.
class RecordSource {
public:
    enum class Status { Record, End, Error };
    virtual ~RecordSource() = default;
    // The next record; the view stays valid until the next call.
    virtual Status next(std::string_view& record) = 0;
};

// Merges the sources, given in input order, into `sink`; records with equal keys come from the
// earlier source first, so the merge is stable. False when a source failed to read
// (`read_failed` set) or the sink refused a record.
bool merge_sources(const std::vector<RecordSource*>& sources, const KeyOrder& order,
                   RecordSink& sink, bool& read_failed);

} // namespace tarv::recseq
