#include "workbench/reject_file.hpp"

#include <cstdio>

#include "common/entry_recognition.hpp"
#include "common/entry_scanner.hpp"
#include "common/text.hpp"
#include "platform/file_ops.hpp"

namespace tarv::workbench {

std::string reject_header(const platform::LocalTime& now, const std::string& catalog_name) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d:%02d", now.month % 100,
                  now.day % 100, now.year % 100, now.hour % 100, now.minute % 100,
                  now.second % 100);
    return "*** " + std::string(stamp) + " - " + catalog_name + "\n";
}

namespace {

enum class CopyResult { Done, ReadFailed, WriteFailed };

// Copies the entry's lines as they are on disk. A last catalog line without a line end gets
// one, so the next header line in the reject file starts a line of its own.
CopyResult copy_entry(const RejectRequest& request, platform::TextWriter& out) {
    platform::TextReader& catalog = request.catalog;
    if (!catalog.seek(request.entry_offset))
        return CopyResult::ReadFailed;
    platform::TextLine line;
    for (bool first = true;; first = false) {
        const std::uint64_t start = catalog.tell();
        const platform::ReadStatus status = catalog.read_line(line, kCatalogLineMax);
        if (status == platform::ReadStatus::Error)
            return CopyResult::ReadFailed;
        if (status == platform::ReadStatus::End)
            return CopyResult::Done;
        if (!first && is_entry_first_line(request.table, clean_line(line.text))) {
            return catalog.seek(start) ? CopyResult::Done : CopyResult::ReadFailed;
        }
        const bool ends_file = !line.has_end && catalog.at_end();
        if (!out.write_raw(line.raw) || (ends_file && !out.write("\n")))
            return CopyResult::WriteFailed;
    }
}

} // namespace

bool RejectFile::append(const RejectRequest& request, Reporter& reporter) {
    if (!out_.is_open()) {
        size_before_ = platform::file_size(name_);
        if (!out_.open(name_, platform::TextWriter::Mode::Append)) {
            reporter.file_error(name_, FileVerb::Open);
            return false;
        }
    }
    if (!out_.write(reject_header(request.now, request.catalog_name))) {
        drop_this_scan();
        reporter.file_error(name_, FileVerb::Write);
        return false;
    }
    const CopyResult copied = copy_entry(request, out_);
    if (copied == CopyResult::ReadFailed) {
        reporter.file_error(request.catalog_name, FileVerb::Read);
        return false;
    }
    if (copied == CopyResult::WriteFailed) {
        drop_this_scan();
        reporter.file_error(name_, FileVerb::Write);
        return false;
    }
    return true;
}

bool RejectFile::close(Reporter& reporter) {
    if (!out_.is_open())
        return true;
    // A write that failed before has been reported (and its scan dropped) by append().
    const bool reported = out_.failed();
    if (out_.close())
        return true;
    if (!reported) {
        drop_this_scan();
        reporter.file_error(name_, FileVerb::Write);
    }
    return false;
}

// Some of the scan's bytes may have reached the file before the failure, an entry cut off among
// them: the file gets back what it held before the scan.
void RejectFile::drop_this_scan() {
    if (size_before_)
        (void)platform::truncate_file(name_, *size_before_);
    else
        (void)platform::remove_file(name_);
}

} // namespace tarv::workbench
