#pragma once
// Reading index records: the next one, or record number n.

#include <string>

#include "common/index_file.hpp"
#include "common/index_record.hpp"
#include "common/reporter.hpp"

namespace tarv::workbench {

enum class RecordRead {
    Read,      // the record is in place, cut into its fields
    End,       // no record is left, or there is no record n
    BadNumber, // a record number below 1
    ReadError, // reported with the index's name
};

// Bytes of one record on disk: 60 characters and CR LF.
inline constexpr std::size_t kIndexRecordBytes = kIndexRecordLength + 2;

// The next record, cut into its fields. A read error is reported with the index's name.
RecordRead read_next_record(IndexFile& index, IndexRecord& record, const std::string& index_name,
                            Reporter& reporter);
// What a read of the index gave, as a record read: a failure is reported with the index's name.
RecordRead record_read(IndexRead read, const std::string& index_name, Reporter& reporter);

// Writes a record that stays into the work file, formed again in the 60-character layout.
// Nothing is reported.
IndexWrite write_kept_record(IndexFile& work, const IndexRecord& record);

// Record number n (from 1). Records are fixed width, so the reader goes straight to it; an
// index whose records are not all 62 bytes is counted from its start instead.
RecordRead read_record_number(IndexFile& index, IndexRecord& record, long n,
                              const std::string& index_name, Reporter& reporter);

} // namespace tarv::workbench
