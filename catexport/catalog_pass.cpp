#include "catexport/catalog_pass.hpp"

#include "catexport/command_line.hpp"
#include "common/end_mark.hpp"
#include "common/entry_scanner.hpp"

namespace tarv::catexport {

namespace {

constexpr int kStandardInput = 0; // the descriptor

} // namespace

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

PassResult run_catalog_pass(platform::TextReader& catalog, const TemplateTable& table,
                            const EntrySplitter::AcceptedEntry& accepted, PassCounts& counts) {
    counts = {};
    EntrySplitter splitter(
        table,
        [&](const EntryLines& entry) {
            ++counts.accepted;
            accepted(entry);
        },
        [&](std::uint64_t) { ++counts.rejected; });
    platform::TextLine line;
    for (;;) {
        switch (catalog.read_line(line, kCatalogLineMax)) {
        case platform::ReadStatus::Line:
            splitter.feed(line);
            break;
        case platform::ReadStatus::End:
            splitter.finish();
            counts.unread_after_mark = mark_with_text_behind(catalog.fd(), catalog.tell());
            return PassResult::Done;
        case platform::ReadStatus::Error:
            return PassResult::ReadFailed;
        }
    }
}

} // namespace tarv::catexport
