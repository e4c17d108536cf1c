#include "catexport/catalog_exporter.hpp"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catexport/batch_pipeline.hpp"
#include "catexport/catalog_pass.hpp"
#include "catexport/chunked_export.hpp"
#include "catexport/duplicate_filter.hpp"
#include "catexport/entry_splitter.hpp"
#include "catexport/export_record.hpp"
#include "catexport/messages.hpp"
#include "catexport/text_sink.hpp"
#include "common/end_mark.hpp"
#include "common/entry_fields.hpp"
#include "common/file_error.hpp"
#include "platform/file_identity.hpp"

namespace tarv::catexport {

class CatalogExporter::Impl {
public:
    Impl(const Options& options, const TemplateTable& table, ConsoleReporter& reporter)
        : options_(options), table_(table), reporter_(reporter),
          mode_(options.bytes ? TextMode::Bytes : TextMode::Utf8) {}

    // The first pass of --unique; 0 or the exit status of a failure (reported).
    int find_duplicates() {
        for (const std::string& name : options_.catalogs) {
            PassCounts counts;
            const int status = read_catalog(
                name,
                [&](EntryLines& entry) {
                    filter_.note(process_entry(table_, entry.line1, entry.line2));
                },
                counts, EntrySplitter::Body::Spanned); // only the header lines count here
            if (status != kStatusDone)
                return status;
        }
        return kStatusDone;
    }

    // Exports every catalog into the sink and commits it; the exit status.
    int export_all(RecordSink& sink) {
        std::vector<CatalogCounts> all;
        bool some_without_entries = false;
        for (const std::string& name : options_.catalogs) {
            CatalogCounts counts;
            if (!sink.begin_catalog(name))
                return sink_failed(sink);
            const int status = export_catalog(name, sink, counts);
            if (status != kStatusDone)
                return status;
            if (!sink.end_catalog(counts))
                return sink_failed(sink);
            all.push_back(counts);
        }
        if (!sink.commit())
            return sink_failed(sink);
        for (std::size_t i = 0; i < all.size(); ++i)
            some_without_entries |= report_counts(options_.catalogs[i], all[i]);
        if (options_.unique)
            std::fprintf(reporter_.stream(), kDuplicatesFormat,
                         static_cast<long long>(filter_.dropped()));
        return some_without_entries ? kStatusNotFound : kStatusDone;
    }

private:
    int sink_failed(RecordSink& sink) {
        reporter_.line(sink.failure());
        return kStatusFileError;
    }

    // Whether the next accepted entry is exported (--unique drops the duplicates).
    bool keep_next(CatalogCounts& counts) {
        if (!options_.unique || filter_.keep_next())
            return true;
        ++counts.dropped;
        return false;
    }

    int export_catalog(const std::string& name, RecordSink& sink, CatalogCounts& counts) {
        if (auto* text = dynamic_cast<TextSink*>(&sink)) {
            CatalogInput input;
            int status = open_catalog(name, input);
            if (status == kStatusDone)
                status = export_catalog_as_text(name, *text, input, counts);
            return status != kStatusDone || unchanged(name, input) ? status : kStatusFileError;
        }
        record_.catalog = name;
        bool sink_ok = true;
        PassCounts pass;
        const int status = read_catalog(
            name,
            [&](EntryLines& entry) {
                if (!sink_ok || !keep_next(counts) || !make_record(table_, entry, mode_, record_))
                    return;
                ++counts.exported;
                sink_ok = sink.add(record_);
            },
            pass);
        if (status != kStatusDone)
            return status;
        if (!sink_ok)
            return sink_failed(sink);
        counts.rejected = pass.rejected;
        return kStatusDone;
    }

    // The same for a text sink: the records' text is made on several threads. A named catalog
    // is read twice, the second time by those threads for the lines after each entry's header.
    int export_catalog_as_text(const std::string& name, TextSink& sink, CatalogInput& input,
                               CatalogCounts& counts) {
        // A named catalog is read twice: the second time by the workers, for the lines after
        // each entry's header.
        const bool reread = !is_standard_input(name);
        const EntryText make_text = [&, reread](EntryLines& entry, platform::TextReader& body,
                                                std::string& out) {
            thread_local ExportRecord record;
            // make_record judges an entry the splitter left unjudged.
            if (reread && !read_spanned_body(body, entry))
                return EntryMade::Unreadable;
            record.catalog = name;
            if (!make_record(table_, entry, mode_, record, RecordForm::Raw))
                return EntryMade::Rejected;
            sink.format(record, out);
            return EntryMade::Text;
        };
        if (reread && !options_.unique)
            return export_in_chunks(name, sink, input, make_text, counts);
        return export_in_batches(name, sink, input, make_text, counts);
    }

    // The catalog cut into chunks that workers scan and turn into text.
    int export_in_chunks(const std::string& name, TextSink& sink, CatalogInput& input,
                         const EntryText& make_text, CatalogCounts& counts) {
        const ChunkedExport done = catexport::export_in_chunks(
            input.reader(), table_, make_text,
            [&](std::string_view text) { return sink.add_formatted(text); });
        switch (done.result) {
        case ChunkedExport::Result::Done:
            break;
        case ChunkedExport::Result::ReadFailed:
            return read_failed(name);
        case ChunkedExport::Result::WriteFailed:
            return sink_failed(sink);
        }
        counts.exported = done.exported;
        counts.rejected = done.rejected;
        tell_unread_text(name, done.unread_after_mark);
        return kStatusDone;
    }

    // The catalog read here, its entries turned into text by workers in batches: for standard
    // input, which cannot be read at offsets, and for --unique, which counts entries in order
    // here (each is judged before it is handed on).
    int export_in_batches(const std::string& name, TextSink& sink, CatalogInput& input,
                          const EntryText& make_text, CatalogCounts& counts) {
        const bool reread = !is_standard_input(name);
        BatchPipeline pipeline(
            make_text, [&](std::string_view text) { return sink.add_formatted(text); },
            reread ? input.reader().fd() : -1);
        const auto judgement =
            options_.unique ? EntrySplitter::Judgement::Judged : EntrySplitter::Judgement::Deferred;
        PassCounts pass;
        const int status = pass_over(
            name, input,
            [&](EntryLines& entry) {
                if (keep_next(counts) && pipeline.add(entry))
                    ++counts.exported;
            },
            pass, reread ? EntrySplitter::Body::Spanned : EntrySplitter::Body::Collected,
            judgement);
        const bool done = pipeline.finish();
        if (status != kStatusDone)
            return status;
        if (pipeline.read_failed())
            return read_failed(name);
        if (!done)
            return sink_failed(sink);
        counts.exported -= pipeline.rejected();
        counts.rejected = pass.rejected + pipeline.rejected();
        return kStatusDone;
    }

    static std::string shown_name(const std::string& name) {
        return is_standard_input(name) ? std::string(kStandardInputName) : name;
    }

    int read_failed(const std::string& name) {
        reporter_.file_error(shown_name(name), FileVerb::Read);
        return kStatusFileError;
    }

    // Opens a catalog; 0 or the exit status of a failure (reported).
    int open_catalog(const std::string& name, CatalogInput& input) {
        switch (input.open(name)) {
        case CatalogInput::OpenResult::Opened:
            return unchanged(name, input) ? kStatusDone : kStatusFileError;
        case CatalogInput::OpenResult::Failed:
            reporter_.file_error(shown_name(name), FileVerb::Open);
            break;
        case CatalogInput::OpenResult::NotRegular:
            // A FIFO would never end its text, nor would /dev/zero.
            reporter_.line(not_regular_file_message(shown_name(name)));
            break;
        }
        return kStatusFileError;
    }

    // Reads one catalog through `accepted`; 0 or the exit status of a failure (reported).
    int read_catalog(const std::string& name, const EntrySplitter::AcceptedEntry& accepted,
                     PassCounts& counts,
                     EntrySplitter::Body body = EntrySplitter::Body::Collected) {
        CatalogInput input;
        int status = open_catalog(name, input);
        if (status == kStatusDone)
            status = pass_over(name, input, accepted, counts, body);
        return status != kStatusDone || unchanged(name, input) ? status : kStatusFileError;
    }

    // False (and said) when a named catalog is no longer the file it was when the run first
    // opened it: another program wrote it since. Its entries' text is read back from the offsets
    // the scan found, and --unique reads it twice, so records would mix two versions of it.
    bool unchanged(const std::string& name, CatalogInput& input) {
        if (is_standard_input(name))
            return true;
        const auto now = platform::file_identity(input.reader().fd());
        const auto [first, added] =
            opened_as_.try_emplace(name, now.value_or(platform::FileIdentity{}));
        if (now && (added || first->second == *now))
            return true;
        std::fprintf(reporter_.stream(), kCatalogChangedFormat, name.c_str());
        return false;
    }

    int pass_over(const std::string& name, CatalogInput& input,
                  const EntrySplitter::AcceptedEntry& accepted, PassCounts& counts,
                  EntrySplitter::Body body = EntrySplitter::Body::Collected,
                  EntrySplitter::Judgement judgement = EntrySplitter::Judgement::Judged) {
        if (run_catalog_pass(input.reader(), table_, accepted, counts, body, judgement) !=
            PassResult::Done)
            return read_failed(name);
        tell_unread_text(name, counts.unread_after_mark);
        return kStatusDone;
    }

    // Says once per catalog that text stands behind its end-of-file mark.
    void tell_unread_text(const std::string& name, const std::optional<std::uint64_t>& mark) {
        if (!mark || marks_told_.contains(name))
            return;
        marks_told_.insert(name);
        reporter_.line(shown_name(name) + ": " + text_behind_mark_message(*mark));
    }

    // The closing line of a catalog; true when it had no entry at all.
    bool report_counts(const std::string& name, const CatalogCounts& counts) {
        const std::string shown = shown_name(name);
        if (counts.exported + counts.rejected + counts.dropped == 0) {
            std::fprintf(reporter_.stream(), kNoEntriesFormat, shown.c_str());
            return true;
        }
        std::fprintf(reporter_.stream(), kCatalogCountsFormat, shown.c_str(),
                     static_cast<long long>(counts.exported),
                     static_cast<long long>(counts.rejected));
        return false;
    }

    const Options& options_;
    const TemplateTable& table_;
    ConsoleReporter& reporter_;
    TextMode mode_;
    DuplicateFilter filter_;
    ExportRecord record_;
    std::set<std::string> marks_told_;
    std::map<std::string, platform::FileIdentity> opened_as_; // each named catalog as first opened
};

CatalogExporter::CatalogExporter(const Options& options, const TemplateTable& table,
                                 ConsoleReporter& reporter)
    : impl_(std::make_unique<Impl>(options, table, reporter)) {}

CatalogExporter::~CatalogExporter() = default;

int CatalogExporter::find_duplicates() {
    return impl_->find_duplicates();
}

int CatalogExporter::export_all(RecordSink& sink) {
    return impl_->export_all(sink);
}

} // namespace tarv::catexport
