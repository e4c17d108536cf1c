#include "workbench/catalog/index_reader.hpp"

#include <optional>

namespace tarv::workbench {

RecordRead read_next_record(IndexFile& index, IndexRecord& record, const std::string& index_name,
                            Reporter& reporter) {
    return record_read(index.read_next(record), index_name, reporter);
}

RecordRead record_read(IndexRead read, const std::string& index_name, Reporter& reporter) {
    switch (read) {
    case IndexRead::Record:
        return RecordRead::Read;
    case IndexRead::End:
        return RecordRead::End;
    case IndexRead::Failed:
        break;
    }
    reporter.file_error(index_name, FileVerb::Read);
    return RecordRead::ReadError;
}

IndexWrite write_kept_record(IndexFile& work, const IndexRecord& record) {
    // The fields were cut from the record's text: formatting them gives its 60 characters
    // again, or tells a record that does not fit.
    return work.write(record);
}

namespace {

// The direct way: only where the file is made of whole records and the one read is whole.
// The result when it could be used.
std::optional<RecordRead> read_directly(IndexFile& index, IndexRecord& record, long n) {
    const auto size = index.file_size();
    if (!size || *size % kIndexRecordBytes != 0)
        return std::nullopt;
    const std::uint64_t position = static_cast<std::uint64_t>(n - 1) * kIndexRecordBytes;
    if (position >= *size) {
        if (index.seek(*size) != IndexSeek::Moved)
            return std::nullopt;
        return RecordRead::End;
    }
    if (index.seek(position) != IndexSeek::Moved || index.read_next(record) != IndexRead::Record)
        return std::nullopt;
    if (record.length() != kIndexRecordLength + 1 || index.tell() != position + kIndexRecordBytes)
        return std::nullopt;
    return RecordRead::Read;
}

} // namespace

RecordRead read_record_number(IndexFile& index, IndexRecord& record, long n,
                              const std::string& index_name, Reporter& reporter) {
    if (n < 1)
        return RecordRead::BadNumber;
    if (const std::optional<RecordRead> direct = read_directly(index, record, n))
        return *direct;
    index.rewind();
    for (long i = 0; i < n; ++i) {
        if (const RecordRead r = read_next_record(index, record, index_name, reporter);
            r != RecordRead::Read)
            return r;
    }
    return RecordRead::Read;
}

} // namespace tarv::workbench
