/*
 * Checks how the two lines of a header entry are cut into fields by process_entry and
 * process_download_entry. The fixture writes each cell of Cells at the location its table gives,
 * pads with blanks, cleans both lines and passes them on. Each test therefore changes one cell of
 * an otherwise good entry and reads the fields and the bad or rejected flag. A last test compares
 * the ReadAhead paths with the plain ones on random lines.
 */
#include "common/entry_fields.hpp"

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/cell_bits.hpp"
#include "common/text.hpp"

namespace tarv {
namespace {

// Header cells as they stand in a catalog, before cutting.
struct Cells {
    std::string id = "71234,567]";
    std::string lib = " 1";
    std::string name = "TOOLS.ZIP/Bin";
    std::string bytes = "  34567,";
    std::string count = "  123,";
    std::string date = "07-Feb-93";
};

class EntryFieldsTest : public ::testing::Test {
protected:
    EntryFieldsTest() {
        table.field(Field::Id) = {1, 2, 12};
        table.field(Field::Lib) = {1, 20, 2};
        table.field(Field::Name) = {2, 1, 14};
        table.field(Field::Bytes) = {2, 16, 11};
        table.field(Field::Count) = {2, 28, 7};
        table.field(Field::Date) = {2, 36, 20};
    }

    // Writes the cells at their locations and cleans the two lines, as the scan hands them on.
    void lay_out(const Cells& cells) {
        // Both lines are rebuilt from scratch, so no cell from an earlier case survives.
        line1 = "[";
        line2.clear();
        put(Field::Id, cells.id);
        put(Field::Lib, cells.lib);
        put(Field::Name, cells.name);
        put(Field::Bytes, cells.bytes);
        put(Field::Count, cells.count);
        put(Field::Date, cells.date);
        clean_line(line1);
        clean_line(line2);
    }

    EntryFields entry(const Cells& cells) {
        lay_out(cells);
        return process_entry(table, line1, line2);
    }

    DownloadFields download(const Cells& cells) {
        lay_out(cells);
        return process_download_entry(table, line1, line2);
    }

    TemplateTable table;
    std::string line1;
    std::string line2;

private:
    // Places the text at column - 1 of its line and pads a shorter line with blanks: for the id at
    // column 2 after "[", the line grows to 1 + 10 = 11 characters. A cell wider than its field
    // fails the assertion, which returns only from put, so the test goes on without that cell.
    void put(Field field, const std::string& text) {
        const FieldLocation& where = table.field(field);
        ASSERT_LE(text.size(), static_cast<std::size_t>(where.width)) << text;
        std::string& line = where.line == 1 ? line1 : line2;
        const auto at = static_cast<std::size_t>(where.column - 1);
        if (line.size() < at + text.size())
            line.resize(at + text.size(), ' ');
        line.replace(at, text.size(), text);
    }
};

// The default cells give every field trimmed: the id without its "]", bytes and count without
// their blanks and trailing comma, and 07-Feb-93 as 19930207.
TEST_F(EntryFieldsTest, GoodEntryGivesEveryField) {
    const EntryFields f = entry(Cells{});
    EXPECT_FALSE(f.bad);
    EXPECT_EQ(f.name, "TOOLS");
    EXPECT_EQ(f.extension, "ZIP");
    EXPECT_EQ(f.type, "Bin");
    EXPECT_EQ(f.uploader, "71234,567");
    EXPECT_EQ(f.library, "1");
    EXPECT_EQ(f.size, "34567");
    EXPECT_EQ(f.count, "123");
    EXPECT_EQ(f.date.text(), "19930207");
}

struct NameCase {
    std::string cell, name, extension, type;
    bool bad;
};

// The name ends at the dot and the extension at the slash, each losing trailing blanks but keeping
// leading ones. The type is cut to three characters, so Binary gives Bin. A missing slash marks
// the entry bad, while a missing dot only leaves the extension empty.
TEST_F(EntryFieldsTest, NameCell) {
    const std::vector<NameCase> cases = {
        {"ABCDEF.ZIP/Bin", "ABCDEF", "ZIP", "Bin", false},
        {"ABC.ZI /Binary", "ABC", "ZI", "Bin", false},
        {"README/Txt", "README", "", "Txt", false},
        {" AB  .C/Bi", " AB", "C", "Bi ", false}, // the type is cut, not trimmed
        {"NOSLASH.ZIP", "NOSLASH", "ZIP", "", true},
        {"NOTHING", "NOTHING", "", "", true},
        {"", "", "", "", true},
    };
    for (const NameCase& c : cases) {
        Cells cells;
        cells.name = c.cell;
        const EntryFields f = entry(cells);
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.extension, c.extension);
        EXPECT_EQ(f.type, c.type);
        EXPECT_EQ(f.bad, c.bad);
    }
}

struct ValueCase {
    std::string cell, value;
    bool bad;
};

// The uploader runs to the first "]", with a leading "[" kept. It is bad when it has no comma or
// is empty.
TEST_F(EntryFieldsTest, IdCell) {
    const std::vector<ValueCase> cases = {
        {"71234,567]", "71234,567", false},   {"71234,567]] ", "71234,567", false},
        {"71234,567] x", "71234,567", false}, {"[71234,567]", "[71234,567", false},
        {"7123456]", "7123456", true},        {"", "", true},
    };
    for (const ValueCase& c : cases) {
        Cells cells;
        cells.id = c.cell;
        const EntryFields f = entry(cells);
        EXPECT_EQ(f.uploader, c.value) << c.cell;
        EXPECT_EQ(f.bad, c.bad) << c.cell;
    }
}

// Leading blanks are dropped and the value ends at the first comma; what remains is bad unless it
// is all digits and not empty. A blank before the comma stays in the value, so " 12 ," gives "12 "
// and is bad.
TEST_F(EntryFieldsTest, BytesAndCountCells) {
    const std::vector<ValueCase> bytes = {
        {"  34567,", "34567", false}, {"12,345", "12", false}, {"34567, more", "34567", false},
        {"abc", "abc", true},         {"12a", "12a", true},    {"", "", true},
    };
    for (const ValueCase& c : bytes) {
        Cells cells;
        cells.bytes = c.cell;
        const EntryFields f = entry(cells);
        EXPECT_EQ(f.size, c.value) << c.cell;
        EXPECT_EQ(f.bad, c.bad) << c.cell;
    }
    const std::vector<ValueCase> counts = {
        {"  123,", "123", false}, {"1,234", "1", false}, {"7,,", "7", false},
        {" 12 ,", "12 ", true},   {"x1", "x1", true},    {"", "", true},
    };
    for (const ValueCase& c : counts) {
        Cells cells;
        cells.count = c.cell;
        const EntryFields f = entry(cells);
        EXPECT_EQ(f.count, c.value) << c.cell;
        EXPECT_EQ(f.bad, c.bad) << c.cell;
    }
}

// A date is a two-digit day, a separator, a three-letter month in its exact case, a separator and
// a year. Years below 70 fall in the 2000s, so 31-Dec-69 gives 20691231 and 01-Jan-70 gives
// 19700101. A second date in parentheses replaces the first.
TEST_F(EntryFieldsTest, DateCell) {
    const std::vector<ValueCase> cases = {
        {"05-Mar-99", "19990305", false},
        {"05-Mar-01", "20010305", false},
        {"  07-Feb-93", "19930207", false},
        {"31-Dec-69", "20691231", false},
        {"01-Jan-70", "19700101", false},
        {"12-Jan-93(15-Feb-93)", "19930215", false},
        {"12/Jan/93 later", "19930112", false},
        // A year that is not two digits is read as far as it is a number.
        {"05-Mar- 7", "20070305", false},
        {"05-Mar-9x", "20090305", false},
        {"05-Mar-7", "20070305", false},
        {"05-Mar-", "20000305", false},
        {"5-Mar-93", "", true},
        {"05-mar-93", "", true},
        {"", "", true},
    };
    for (const ValueCase& c : cases) {
        Cells cells;
        cells.date = c.cell;
        const EntryFields f = entry(cells);
        // For a bad date only the flag is compared, not the text.
        if (!c.bad) {
            EXPECT_EQ(f.date.text(), c.value) << c.cell;
        }
        EXPECT_EQ(f.bad, c.bad) << c.cell;
    }
}

// The library is trimmed of blanks and never makes the entry bad, even when empty.
TEST_F(EntryFieldsTest, LibraryIsTrimmedAndNotTested) {
    Cells cells;
    cells.lib = "12";
    EXPECT_EQ(entry(cells).library, "12");
    cells.lib = "";
    const EntryFields f = entry(cells);
    EXPECT_EQ(f.library, "");
    EXPECT_FALSE(f.bad);
}

TEST_F(EntryFieldsTest, DownloadGoodEntry) {
    Cells cells;
    cells.id = "70000,100]";
    cells.lib = "12";
    const DownloadFields f = download(cells);
    EXPECT_FALSE(f.rejected);
    EXPECT_EQ(f.library, "12");
    EXPECT_EQ(f.name, "TOOLS");
    EXPECT_TRUE(f.has_dot);
    EXPECT_EQ(f.extension, "ZIP");
    EXPECT_EQ(f.id, "70000,100");
    EXPECT_EQ(f.size, "34567");
}

// The download form records whether the name had a dot even when the extension is empty, as with
// DOT./Bin. It sets rejected when the name has no slash, the id has no comma, or the size is empty
// or not digits. A blank id gives an empty id.
TEST_F(EntryFieldsTest, DownloadCells) {
    struct Case {
        std::string name_cell, id_cell, bytes;
        std::string name;
        bool has_dot;
        std::string extension, id, size;
        bool rejected;
    };
    const std::vector<Case> cases = {
        {"TOOLS.ZIP/Bin", "70000,100]", "34567", "TOOLS", true, "ZIP", "70000,100", "34567", false},
        {"README/Txt", "70000,100", "34567", "README", false, "", "70000,100", "34567", false},
        {"Lower .zi /B", "1,2", "1", "Lower", true, "zi", "1,2", "1", false},
        {"DOT./Bin", "1,2", "1", "DOT", true, "", "1,2", "1", false},
        {"NOSLASH.ZIP", "70000,100]", "34567", "NOSLASH", true, "ZIP", "70000,100", "34567", true},
        {"TOOLS.ZIP/Bin", "70000100]", "34567", "TOOLS", true, "ZIP", "70000100", "34567", true},
        {"TOOLS.ZIP/Bin", "  ", "34567", "TOOLS", true, "ZIP", "", "34567", true},
        {"TOOLS.ZIP/Bin", "70000,100]", "34567, more", "TOOLS", true, "ZIP", "70000,100", "34567",
         false},
        {"TOOLS.ZIP/Bin", "70000,100]", "letters", "TOOLS", true, "ZIP", "70000,100", "letters",
         true},
        {"TOOLS.ZIP/Bin", "70000,100]", "", "TOOLS", true, "ZIP", "70000,100", "", true},
        // Every test runs: all three fail, every value is still cut.
        {"NOSLASH", "12345", "x", "NOSLASH", false, "", "12345", "x", true},
    };
    for (const Case& c : cases) {
        Cells cells;
        cells.name = c.name_cell;
        cells.id = c.id_cell;
        cells.bytes = c.bytes;
        // The library cell is always " 7", so every case also checks that it comes back trimmed.
        cells.lib = " 7";
        const DownloadFields f = download(cells);
        SCOPED_TRACE(c.name_cell + " | " + c.id_cell + " | " + c.bytes);
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.has_dot, c.has_dot);
        EXPECT_EQ(f.extension, c.extension);
        EXPECT_EQ(f.id, c.id);
        EXPECT_EQ(f.size, c.size);
        EXPECT_EQ(f.library, "7");
        EXPECT_EQ(f.rejected, c.rejected);
    }
}

// The rules of short cells looked at in one load against the plain rules, on random header
// lines whose bytes behind their ends (read by the load, never used) are as random as their
// own, under random field locations: cells wider than a load, cells beyond a line's end, empty
// cells and lines included.
TEST(EntryFieldsReadAhead, GivesWhatThePlainRulesGive) {
    std::mt19937 random(11);
    const std::string alphabet = " .,/]]a1[";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 80);
    std::uniform_int_distribution<int> column(1, 84);
    std::uniform_int_distribution<int> width(1, 20);
    const auto text = [&](std::size_t size) {
        std::string bytes(size, ' ');
        for (char& c : bytes)
            c = alphabet[pick(random)];
        return bytes;
    };
    const auto same = [](std::string_view a, std::string_view b) { return a == b; };
    for (int round = 0; round < 200000; ++round) {
        TemplateTable table;
        for (std::size_t f = 0; f < kFieldCount; ++f)
            table.fields[f] = {1 + static_cast<int>(random() % 2), column(random), width(random)};
        // Each line with the bytes a load may reach behind it.
        const std::string held1 = text(80 + kCellLoad);
        const std::string held2 = text(80 + kCellLoad);
        // The views stop at a random length while their buffers run kCellLoad bytes further. A
        // load that reaches past a line's end therefore stays inside held data, whose random bytes
        // must not change any result.
        const std::string_view line1(held1.data(), static_cast<std::size_t>(length(random)));
        const std::string_view line2(held2.data(), static_cast<std::size_t>(length(random)));
        SCOPED_TRACE("line 1 [" + std::string(line1) + "], line 2 [" + std::string(line2) + "]");

        // Every field and the bad flag must match between the two paths; on failure, plain/quick
        // pairs are printed for five of the fields.
        const EntryFields plain = process_entry(table, line1, line2);
        const EntryFields quick = process_entry(table, line1, line2, HeaderBytes::ReadAhead);
        ASSERT_TRUE(same(quick.name, plain.name) && same(quick.extension, plain.extension) &&
                    same(quick.type, plain.type) && same(quick.uploader, plain.uploader) &&
                    same(quick.library, plain.library) && same(quick.size, plain.size) &&
                    same(quick.count, plain.count) && same(quick.date.text(), plain.date.text()) &&
                    quick.bad == plain.bad)
            << "name " << plain.name << "/" << quick.name << " ext " << plain.extension << "/"
            << quick.extension << " id " << plain.uploader << "/" << quick.uploader << " lib "
            << plain.library << "/" << quick.library << " size " << plain.size << "/" << quick.size;

        // The download paths are compared the same way, with has_dot and rejected included.
        const DownloadFields plain_list = process_download_entry(table, line1, line2);
        const DownloadFields quick_list =
            process_download_entry(table, line1, line2, HeaderBytes::ReadAhead);
        ASSERT_TRUE(same(quick_list.library, plain_list.library) &&
                    same(quick_list.name, plain_list.name) &&
                    same(quick_list.extension, plain_list.extension) &&
                    quick_list.has_dot == plain_list.has_dot &&
                    same(quick_list.id, plain_list.id) && same(quick_list.size, plain_list.size) &&
                    quick_list.rejected == plain_list.rejected);
    }
}

} // namespace
} // namespace tarv
