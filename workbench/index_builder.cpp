/*
 * Builds the index by scanning the catalog line by line with an EntryScanner. Each finished
 * entry's two header lines are turned into fields and written as one index record that carries the
 * entry's byte offset in the catalog. Entries with bad fields, or whose record comes out the wrong
 * length, are copied to the reject file and counted, and the build goes on. build_index opens the
 * index and the catalog, runs a Scan, closes the index on success, and warns through the reporter
 * when entries were rejected.
 */
#include "workbench/index_builder.hpp"

#include <string>

#include "common/entry_fields.hpp"
#include "common/entry_scanner.hpp"
#include "common/text.hpp"
#include "platform/text_stream.hpp"
#include "workbench/reject_file.hpp"

namespace tarv::workbench {

namespace {

// Progress is shown at 50, 100, 150 entries and so on during the scan. build_index also shows 0
// before the scan and the exact total after it.
constexpr long kCountInterval = 50;

class Scan {
public:
    Scan(const IndexBuild& build, platform::TextReader& catalog, IndexBuildOutcome& outcome)
        : build_(build), catalog_(catalog), outcome_(outcome), scanner_(build.table),
          rejects_(build.names.reject.full_name) {}

    // Reads the catalog to its end; the build result.
    int run();

private:
    int scan_lines();
    int take_entry();
    int reject();

    const IndexBuild& build_;
    platform::TextReader& catalog_;
    IndexBuildOutcome& outcome_;
    EntryScanner scanner_;
    RejectFile rejects_;
};

int Scan::run() {
    const int result = scan_lines();
    // The reject file is closed whatever the scan returned. A failed close turns a successful scan
    // into kBuildWriteFailed but never replaces an earlier error.
    if (!rejects_.close(build_.reporter))
        return result == kBuildDone ? kBuildWriteFailed : result;
    return result;
}

int Scan::scan_lines() {
    platform::TextLine line;
    for (;;) {
        const platform::ReadStatus status = read_scanned_line(catalog_, scanner_, line);
        if (status == platform::ReadStatus::Error) {
            build_.reporter.file_error(build_.names.catalog.full_name, FileVerb::Read);
            return kBuildFileFailed;
        }
        if (status == platform::ReadStatus::End)
            break;
        // feed returns true when the line just given completes an entry; that entry's header lines
        // are then taken.
        if (scanner_.feed(clean_line(line.text), line.start)) {
            if (const int result = take_entry(); result != kBuildDone)
                return result;
        }
    }
    // The catalog's end completes an entry whose header lines are its last lines.
    if (scanner_.finish())
        return take_entry();
    return kBuildDone;
}

int Scan::take_entry() {
    // The fields come from the scanner's two held header lines, read through the catalog's table.
    const EntryFields fields = process_entry(build_.table, scanner_.line1(), scanner_.line2());
    if (fields.bad)
        return reject();
    const int written = build_.index.format_and_write(
        {fields.name, fields.extension, fields.uploader, fields.library, fields.type, fields.size,
         fields.count, fields.date.text(), static_cast<std::int64_t>(scanner_.entry_offset())});
    // A record that cannot be formed at its fixed length is rejected just like bad fields, and the
    // build continues.
    if (written == kRecordWrongLength)
        return reject();
    // Any other negative result is a write error and stops the build.
    if (written < 0) {
        build_.reporter.file_error(build_.names.index.full_name, FileVerb::Write);
        return kBuildWriteFailed;
    }
    // Only entries written to the index are counted here; rejected ones are counted in
    // outcome_.rejected.
    if (++outcome_.entries % kCountInterval == 0)
        build_.show_entry_count(outcome_.entries);
    return kBuildDone;
}

int Scan::reject() {
    ++outcome_.rejected;
    // The request gives the reject file the catalog stream and the entry's offset, together with
    // the current local time.
    const RejectRequest request{catalog_, build_.names.catalog.full_name, build_.table,
                                scanner_.entry_offset(), platform::local_time_now()};
    return rejects_.append(request, build_.reporter) ? kBuildDone : kBuildWriteFailed;
}

} // namespace

IndexBuildOutcome build_index(const IndexBuild& build) {
    IndexBuildOutcome outcome;
    if (build.index.open(build.names.index.full_name, IndexRecord::Mode::Write, build.reporter) !=
        0) {
        outcome.result = kBuildFileFailed;
        return outcome;
    }
    platform::TextReader catalog;
    if (!catalog.open(build.names.catalog.full_name)) {
        build.reporter.file_error(build.names.catalog.full_name, FileVerb::Open);
        outcome.result = kBuildFileFailed;
        return outcome;
    }
    // The catalog's file time is taken before scanning and returned in the outcome.
    outcome.catalog_time = platform::file_time(catalog.fd());
    build.show_entry_count(0);
    Scan scan(build, catalog, outcome);
    outcome.result = scan.run();
    // The index is closed here only after a successful scan, and its close is checked as a write.
    if (outcome.result == kBuildDone && build.index.close() != 0) {
        build.reporter.file_error(build.names.index.full_name, FileVerb::Write);
        outcome.result = kBuildWriteFailed;
    }
    if (outcome.result != kBuildDone)
        return outcome;
    build.show_entry_count(outcome.entries);
    // The warning comes only after a fully successful build. Three rejected entries give "WARNING
    // 3 entries rejected. Copied to " followed by the reject file's full name.
    if (outcome.rejected != 0) {
        build.reporter.notice("WARNING " + std::to_string(outcome.rejected) +
                              " entries rejected. Copied to " + build.names.reject.full_name);
    }
    return outcome;
}

} // namespace tarv::workbench
