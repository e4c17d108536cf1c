/*
 * Opens a catalog from a named regular file or from standard input, then makes one pass over its
 * lines with an EntrySplitter, counting accepted and rejected entries. While the splitter wants
 * only marked lines, the pass first skips lines that the first marker rules out. At the end of the
 * text it notes any Ctrl-Z with text behind it. read_spanned_body later seeks the same reader back
 * to reread one entry's lines, so it moves the reader's position.
 */
#include "catexport/catalog_pass.hpp"

#include "catexport/command_line.hpp"
#include "common/end_mark.hpp"
#include "common/entry_scanner.hpp"

namespace tarv::catexport {

namespace {

constexpr int kStandardInput = 0; // the descriptor

} // namespace

// Standard input is shared by its descriptor rather than opened; a named file that exists but is
// not regular gives NotRegular.
CatalogInput::OpenResult CatalogInput::open(const std::string& name) {
    if (is_standard_input(name)) {
        reader_.share(kStandardInput);
        return OpenResult::Opened;
    }
    switch (reader_.open_regular(name)) {
    case platform::TextReader::OpenResult::Opened:
        return OpenResult::Opened;
    case platform::TextReader::OpenResult::NotRegular:
        return OpenResult::NotRegular;
    case platform::TextReader::OpenResult::Failed:
        break;
    }
    return OpenResult::Failed;
}

namespace {

// Passes over the lines that cannot begin an entry when the first marker stands at a column;
// the reader stops before any line it cannot judge so, which is then read as usual.
void pass_unmarked_lines(platform::TextReader& catalog, const TemplateTable& table) {
    const EntryMarker& first = table.markers[0];
    // Skipping needs a fixed column and a marker character; position 3, for example, checks the
    // character at index 2 of each line.
    if (first.position < 1 || first.position == kAnywhere || first.text.empty())
        return;
    catalog.pass_lines_without(first.text.front(), static_cast<std::size_t>(first.position) - 1,
                               kCatalogLineMax);
}

} // namespace

PassResult run_catalog_pass(platform::TextReader& catalog, const TemplateTable& table,
                            const EntrySplitter::AcceptedEntry& accepted, PassCounts& counts,
                            EntrySplitter::Body body, EntrySplitter::Judgement judgement) {
    // Reset first, so a reused PassCounts starts from zero.
    counts = {};
    EntrySplitter splitter(
        table,
        [&](EntryLines& entry) {
            ++counts.accepted;
            accepted(entry);
        },
        [&](std::uint64_t) { ++counts.rejected; }, body, judgement);
    platform::TextLine line;
    for (;;) {
        // Checked before every read, since whether the splitter wants only marked lines changes as
        // entries open and close.
        if (splitter.wants_marked_lines_only())
            pass_unmarked_lines(catalog, table);
        switch (catalog.read_line(line, kCatalogLineMax)) {
        case platform::ReadStatus::Line:
            splitter.feed(line);
            break;
        case platform::ReadStatus::End:
            // The end offset closes the span of the last open entry.
            splitter.finish(catalog.tell());
            counts.unread_after_mark = mark_with_text_behind(catalog.fd(), catalog.tell());
            return PassResult::Done;
        case platform::ReadStatus::Error:
            return PassResult::ReadFailed;
        }
    }
}

bool read_spanned_body(platform::TextReader& catalog, EntryLines& entry) {
    // An empty span returns true without seeking; a line starting at or past body_end stops the
    // read, and a continued line joins the one before it.
    entry.clear_body();
    if (entry.body_start >= entry.body_end)
        return true;
    if (!catalog.seek(entry.body_start))
        return false;
    platform::TextLine line;
    for (;;) {
        switch (catalog.read_line(line, kCatalogLineMax)) {
        case platform::ReadStatus::Line:
            if (line.start >= entry.body_end)
                return true;
            if (line.continues)
                entry.continue_line(line.text);
            else
                entry.add_line(line.text);
            break;
        case platform::ReadStatus::End:
            return true;
        case platform::ReadStatus::Error:
            return false;
        }
    }
}

} // namespace tarv::catexport
