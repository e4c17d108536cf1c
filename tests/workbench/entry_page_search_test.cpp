// The search on random catalogs against a plain model of it: the catalog's lines cut as the
// reader cuts them, the page taken line by line, joined, upper-cased and searched by the
// standard library.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/entry_recognition.hpp"
#include "common/entry_scanner.hpp"
#include "common/template_reader.hpp"
#include "common/text.hpp"
#include "support/catalog_names.hpp"
#include "support/recording_reporter.hpp"
#include "support/temp_dir.hpp"
#include "workbench/catalog/entry_page.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/index_reader.hpp"

namespace tarv::workbench {
namespace {

// ---- The plain model --------------------------------------------------------------------------

// A piece of a catalog line as the reader cuts it: its characters (trailing blanks kept), and
// whether it is a later piece of a longer line.
struct PlainPiece {
    std::string text;
    bool continues = false;
};

// The pieces of a catalog by their first byte's offset: a line ends at LF, at CRs followed by
// an LF, or at a CR, and a longer one comes in pieces of kCatalogLineMax characters.
std::map<std::size_t, PlainPiece> plain_lines(const std::string& bytes) {
    std::map<std::size_t, PlainPiece> lines;
    std::size_t at = 0;
    bool continues = false;
    while (at < bytes.size()) {
        std::size_t end = at;
        while (end < bytes.size() && end - at < kCatalogLineMax && bytes[end] != '\n' &&
               bytes[end] != '\r')
            ++end;
        lines[at] = {bytes.substr(at, end - at), continues};
        continues = end == bytes.size() || (bytes[end] != '\n' && bytes[end] != '\r');
        if (end < bytes.size() && bytes[end] == '\r') {
            std::size_t run = end;
            while (run < bytes.size() && bytes[run] == '\r')
                ++run;
            end = run < bytes.size() && bytes[run] == '\n' ? run : end + 1;
        }
        if (end < bytes.size() && bytes[end] == '\n')
            ++end;
        at = end;
    }
    return lines;
}

struct PlainPage {
    std::vector<std::string> lines;
    std::string search_text;
};

// The page: its pieces without trailing blanks, up to a piece that begins a line and an entry.
// The search text: each catalog line of the page (its pieces joined as they stand) without its
// leading and trailing blanks, followed by one blank, upper-cased.
PlainPage plain_page(const std::map<std::size_t, PlainPiece>& lines, std::size_t offset,
                     std::size_t rows, const TemplateTable& table) {
    PlainPage page;
    std::vector<std::string> joined;
    for (auto it = lines.find(offset); it != lines.end() && page.lines.size() < rows; ++it) {
        const PlainPiece& piece = it->second;
        const std::string cleaned(strip_trailing(std::string_view(piece.text), ' '));
        if (!page.lines.empty() && !piece.continues && is_entry_first_line(table, cleaned))
            break;
        page.lines.push_back(cleaned);
        if (piece.continues && !joined.empty())
            joined.back() += piece.text;
        else
            joined.push_back(piece.text);
    }
    for (const std::string& line : joined) {
        page.search_text += trimmed(line);
        page.search_text += ' ';
    }
    to_upper(page.search_text);
    return page;
}

// ---- Random catalogs -------------------------------------------------------------------------

class RandomCatalog {
public:
    explicit RandomCatalog(std::uint32_t seed) : random_(seed) {}

    std::string make(int entries) {
        std::string text;
        for (int e = 0; e < entries; ++e) {
            line(text, "[7" + digits(4) + "," + digits(3) + "]    Lib: " + digits(1));
            // The second header line with its fields at the template's columns.
            line(text, "F" + digits(5) + ".ZIP/Bin  Bytes: " + digits(6) + ", Count: " + digits(4) +
                           ", 1" + digits(1) + "-Feb-9" + digits(1));
            // Bodies from empty to beyond the largest page tried.
            const int body = below(4) == 0 ? below(4) : 15 + below(12);
            for (int i = 0; i < body; ++i)
                line(text, body_line());
        }
        if (below(2) == 0 && !text.empty())
            text.pop_back(); // a last line without its line end (or a CR LF cut to CR)
        return text;
    }

    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }

private:
    std::string digits(int count) {
        std::string d;
        for (int i = 0; i < count; ++i)
            d += static_cast<char>('0' + below(10));
        return d;
    }

    std::string word() {
        static const char* const words[] = {"text", "that", "is",      "nowhere",
                                            "menu", "disk", "caf\xe9", "\xc9T\xc9",
                                            "t",    "lib:", "quiz",    "{@`[z]"};
        std::string w = words[below(std::size(words))];
        for (char& c : w)
            if (below(2) == 0)
                c = upper(std::string(1, c))[0];
        return w;
    }

    std::string body_line() {
        switch (below(10)) {
        case 0:
            return std::string(below(3), ' ');
        case 1:
            return "[not an entry " + word(); // the first marker without the second
        case 2: { // an entry's first line, were it not the second piece of a long line
            std::string text(below(5), ' ');
            while (text.size() < kCatalogLineMax)
                text += word() + " ";
            text.resize(kCatalogLineMax);
            return text + "[7" + digits(4) + "," + digits(3) + "]    Lib: " + digits(1) + " " +
                   word();
        }
        default:
            break;
        }
        std::string text(below(7), ' ');
        // Now and then longer than a line the reader takes whole.
        const std::size_t size = below(6) == 0 ? 90 + below(120) : 1 + below(60);
        while (text.size() < size)
            text += word() + std::string(1 + below(2), ' ');
        return text.substr(0, size) + std::string(below(3), ' ');
    }

    void line(std::string& text, const std::string& characters) {
        static const char* const ends[] = {"\r\n", "\r\n", "\n", "\r", "\r\r\n", "\r\r"};
        text += characters;
        text += ends[below(std::size(ends))];
    }

    std::mt19937 random_;
};

// Strings to look for in a page: pieces of its text (across line joins, at line starts and
// ends), of the entry beyond the page, of the next entry, and strings found nowhere.
std::vector<std::string> needles(RandomCatalog& random, const PlainPage& page,
                                 const PlainPage& beyond) {
    std::vector<std::string> found{"", "NOWHERE AT ALL", "text", "\xe9", "T\xc9"};
    for (const PlainPage* source : {&page, &page, &page, &beyond}) {
        const std::string& text = source->search_text;
        if (text.empty())
            continue;
        const std::size_t at = random.below(static_cast<std::uint32_t>(text.size()));
        found.push_back(text.substr(at, 1 + random.below(40)));
        // From the start of a line, or up to its end.
        const std::size_t join = text.find(' ', at);
        if (join != std::string::npos) {
            found.push_back(text.substr(join + 1, 1 + random.below(12)));
            const std::size_t back = std::min<std::size_t>(join, random.below(12));
            found.push_back(text.substr(join - back, back + 1));
        }
    }
    for (std::string& needle : found)
        strip_trailing(needle, ' ');
    return found;
}

TEST(EntryPageSearch, RandomCatalogsAgreeWithThePlainModel) {
    platform::TextReader tpl;
    ASSERT_TRUE(tpl.open(std::string(TARV_BIN_DIR) + "/TARVSTD.TPL"));
    TemplateTable table;
    test::RecordingReporter reporter;
    ASSERT_EQ(read_template(tpl, "TARVSTD.TPL", table, reporter), TemplateRead::Complete);
    const std::size_t page_sizes[] = {1, 2, 5, 17, 21, 22, 23, 30};

    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        RandomCatalog random(seed);
        test::TempDir dir;
        const std::string bytes = random.make(40);
        test::write_file(dir / "LIB.CAT", bytes);
        const FileNames names = test::catalog_names(dir.path());
        IndexFile index;
        IndexRecord record;
        ASSERT_GT(build_index({names, table, index, reporter}).entries, 0);
        index.close();
        ASSERT_EQ(index.open(names.index.full_name, IndexFile::Mode::Read, reporter),
                  IndexOpen::Opened);
        platform::TextReader catalog;
        ASSERT_TRUE(catalog.open(names.catalog.full_name));
        const auto lines = plain_lines(bytes);

        const std::size_t rows = page_sizes[seed % std::size(page_sizes)];
        const CatalogSource source{catalog, names.catalog.full_name, table, rows};
        Selection selection;
        selection.on = true;
        EntryPage page;
        while (read_next_record(index, record, names.index.full_name, reporter) ==
               RecordRead::Read) {
            const auto offset = static_cast<std::size_t>(record.offset);
            const PlainPage expected = plain_page(lines, offset, rows, table);
            const PlainPage beyond = plain_page(lines, offset, rows + 40, table);
            for (const std::string& needle : needles(random, expected, beyond)) {
                selection.search = needle;
                const bool holds = expected.search_text.find(needle) != std::string::npos;
                selection.mode =
                    random.below(2) ? SelectionMode::Matching : SelectionMode::NonMatching;
                const bool wanted = holds == (selection.mode == SelectionMode::Matching);
                ASSERT_EQ(fetch_page(source, record, selection, page, reporter),
                          wanted ? PageFetch::Qualifies : PageFetch::DoesNotQualify)
                    << "seed " << seed << ", \"" << needle << "\" in \"" << expected.search_text
                    << '"';
                ASSERT_EQ(page.lines, expected.lines) << "seed " << seed << " at " << offset;
                ASSERT_EQ(page.search_text, expected.search_text);
            }
        }
        EXPECT_TRUE(reporter.file_errors.empty());
    }
}

} // namespace
} // namespace tarv::workbench
