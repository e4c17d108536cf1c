/*
 * Reads index records one after another or by number, and writes kept records into the work file.
 * read_record_number first seeks straight to the record's fixed position. It falls back to reading
 * from the start and counting when the file size, or the record found there, does not fit the
 * fixed 62-byte layout.
 */
#include "workbench/index_reader.hpp"

namespace tarv::workbench {

int read_next_record(IndexRecord& index, const std::string& index_name, Reporter& reporter) {
    if (index.read_next())
        return kRecordRead;
    if (index.read_failed()) {
        reporter.file_error(index_name, FileVerb::Read);
        return kRecordReadError;
    }
    return kRecordEnd;
}

bool write_kept_record(IndexRecord& work, std::string_view record_text) {
    work.set_from_text(record_text);
    const int written = work.format_and_write();
    // Both a negative result and kRecordWrongLength count as a failed write.
    return written >= 0 && written != kRecordWrongLength;
}

namespace {

// The direct way: only where the file is made of whole records and the one read is whole.
bool read_directly(IndexRecord& index, long n, int& result) {
    const auto size = index.file_size();
    // A size that is unknown, or not a whole number of records, sends the caller to the counting
    // way.
    if (!size || *size % kIndexRecordBytes != 0)
        return false;
    // Record n starts at (n-1) times 62 bytes; record 3, for example, starts at byte 124.
    const std::uint64_t position = static_cast<std::uint64_t>(n - 1) * kIndexRecordBytes;
    // Past the last record, the reader is left at the end of the file and kRecordEnd is returned,
    // unless that seek fails.
    if (position >= *size) {
        result = kRecordEnd;
        return index.seek(*size);
    }
    if (!index.seek(position) || !index.read_next())
        return false;
    result = kRecordRead;
    // The direct read is accepted only when the record's length and the new position show that
    // exactly one whole record was read. Otherwise the caller rereads from the start.
    return index.length() == kIndexRecordLength + 1 && index.tell() == position + kIndexRecordBytes;
}

} // namespace

int read_record_number(IndexRecord& index, long n, const std::string& index_name,
                       Reporter& reporter) {
    if (n < 1)
        return kRecordBadNumber;
    int result = kRecordRead;
    if (read_directly(index, n, result))
        return result;
    index.rewind();
    // Reads n records from the start, so the last one read is record n. A shorter index returns
    // kRecordEnd, and a read error returns kRecordReadError.
    for (long i = 0; i < n; ++i) {
        if (const int r = read_next_record(index, index_name, reporter); r != kRecordRead)
            return r;
    }
    return kRecordRead;
}

} // namespace tarv::workbench
