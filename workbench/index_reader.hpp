#pragma once
// Reading index records: the next one, or record number n.

#include <string>

#include "common/index_record.hpp"
#include "common/reporter.hpp"

namespace tarv::workbench {

enum RecordRead : int {
    kRecordRead = 0,
    kRecordEnd = 1,
    kRecordBadNumber = 2,
    kRecordReadError = 16
};

// Bytes of one record on disk: 60 characters and CR LF.
inline constexpr std::size_t kIndexRecordBytes = kIndexRecordLength + 2;

// The next record, cut into its fields. A read error is reported with the index's name.
int read_next_record(IndexRecord& index, const std::string& index_name, Reporter& reporter);

// Writes a record that stays into the work file's IndexRecord, formed again in the 60-character
// layout. False when the write failed or the record cannot be formed.
bool write_kept_record(IndexRecord& work, std::string_view record_text);

// Record number n (from 1). Records are fixed width, so the reader goes straight to it; an
// index whose records are not all 62 bytes is counted from its start instead.
int read_record_number(IndexRecord& index, long n, const std::string& index_name,
                       Reporter& reporter);

} // namespace tarv::workbench
