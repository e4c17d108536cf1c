#include "common/index_file.hpp"

namespace tarv {

namespace {

// Characters of one record line taken by a read, its line end included.
constexpr std::size_t kReadMax = 254;

} // namespace

IndexOpen IndexFile::open(const std::string& file, Mode mode, Reporter& reporter) {
    close();
    const bool opened = mode == Mode::Read ? reader_.open(file) : writer_.open(file);
    if (!opened) {
        reporter.file_error(file, FileVerb::Open);
        return IndexOpen::Failed;
    }
    return IndexOpen::Opened;
}

IndexClose IndexFile::close() {
    reader_.close();
    if (writer_.is_open() && !writer_.close())
        return IndexClose::WritesLost;
    return IndexClose::Closed;
}

IndexRead IndexFile::read_next(IndexRecord& record) {
    platform::TextLine line;
    // One character of the limit is kept for the line end.
    switch (reader_.read_line(line, kReadMax - 1)) {
    case platform::ReadStatus::Line:
        break;
    case platform::ReadStatus::End:
        return IndexRead::End;
    case platform::ReadStatus::Error:
        return IndexRead::Failed;
    }
    record.set_from_line(line.text, line.has_end);
    return IndexRead::Record;
}

IndexSeek IndexFile::seek(std::uint64_t position) {
    return reader_.seek(position) ? IndexSeek::Moved : IndexSeek::Failed;
}

IndexWrite IndexFile::write(const IndexRecord& record) {
    record.format_into(line_);
    if (line_.size() != kIndexRecordLength)
        return IndexWrite::WrongLength;
    // The record holds no line end of its own: it goes out as it is, then CR LF.
    if (!writer_.is_open() || !writer_.write_raw(line_) || !writer_.write_raw("\r\n"))
        return IndexWrite::Failed;
    return IndexWrite::Written;
}

IndexWrite IndexFile::write_formatted(std::string_view records) {
    return writer_.is_open() && writer_.write_raw(records) ? IndexWrite::Written
                                                           : IndexWrite::Failed;
}

} // namespace tarv
