#pragma once
// Every entry of the loaded catalog in index order, with all its lines: what Print and Print
// using put out. Every entry counts, whatever selection was last in force.

#include <optional>
#include <string>

#include "common/index_file.hpp"
#include "common/index_record.hpp"
#include "common/reporter.hpp"
#include "common/template_table.hpp"
#include "platform/file_identity.hpp"
#include "platform/text_stream.hpp"
#include "workbench/catalog/entry_page.hpp"
#include "workbench/catalog/entry_rows.hpp"
#include "workbench/catalog/entry_window.hpp"

namespace tarv::workbench {

// As many rows as an entry has: the whole entry, however many rows the screen has.
inline constexpr std::size_t kWholeEntry = static_cast<std::size_t>(-1);

struct CatalogPagesSource {
    const std::string& index_name;
    const std::string& catalog_name;
    const TemplateTable& table;
    std::size_t page_rows; // the rows of an entry taken (kWholeEntry: all)
    // The catalog as the index was built from it; another file is not read (nothing: unknown).
    std::optional<platform::FileIdentity> identity = std::nullopt;
};

// Both files stay open until the object goes.
class CatalogPages {
public:
    CatalogPages(const CatalogPagesSource& source, Reporter& reporter)
        : source_(source), reporter_(reporter) {}

    // Opens the index and the catalog; false (reported) when either cannot be opened, or when
    // the catalog is no longer the file the index was built from.
    bool open();
    // The next entry's rows, each handed to on_row(std::string_view) as it is read (see
    // read_entry_rows, with the read error met reported); false, with no row, at the end of the
    // index, and after a read error in it (reported), which ends the pages as the end would.
    // on_row returns false to pass over the rest of the entry.
    template <class OnRow>
    bool next_rows(OnRow&& on_row) {
        if (!next_record())
            return false;
        // The rows a reader thread cut already, each ended with an LF (no row holds one).
        if (window_.verdict() == EntryVerdict::Qualifies) {
            std::string_view rows = window_.left();
            for (std::size_t end = rows.find('\n'); end != std::string_view::npos;
                 end = rows.find('\n')) {
                if (!on_row(rows.substr(0, end)))
                    break;
                rows.remove_prefix(end + 1);
            }
            return true;
        }
        read_entry_rows(catalog_source(), window_.record(), reporter_, on_row);
        return true;
    }

private:
    bool next_record();
    CatalogSource catalog_source() {
        return {catalog_, source_.catalog_name, source_.table, source_.page_rows};
    }

    CatalogPagesSource source_;
    Reporter& reporter_;
    IndexFile index_;
    platform::TextReader catalog_;
    EntryWindow window_{index_, catalog_};
};

} // namespace tarv::workbench
