/*
 * Drives the pick list and the file pick list through scripted keys and clicks on a test back end,
 * then checks the index or path they return and the screens captured at script marks. The file
 * tests build a real tree in a temporary directory and pass a glob pattern whose directory part is
 * where the listing starts. `enter_directory` is checked on its own as string work on a prefix and
 * an entry name.
 */
#include "kit/file_pick_list.hpp"
#include "kit/pick_list.hpp"
#include "kit/test_backend.hpp"
#include "support/marked_screens.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace tarv::kit {
namespace {

using test::screen_at;

// Five entries, so the valid indices run from 0 to 4.
const std::vector<std::string> kPorts = {"LPT1", "LPT2", "COM1", "COM2", "COM3"};

// Rows 8-14 and columns 38-46 with a single border, so the inside rows are 9-13. 0x4F is the
// selection bar attribute, and the open function draws a shadow after the window opens.
PickListLayout port_window() {
    return {
        {8, 38, 14, 46, border::Single, 0x71, 0x70}, 0x4F, [](Screen& s) { s.shadow(0x07); }, {}};
}

TEST(PickList, KeysAndClicksChooseEntries) {
    struct Case {
        const char* keys;
        int first;
        std::optional<std::size_t> chosen;
    };
    // Each case gives the keys, the starting entry and the expected index. nullopt is a list left
    // without a choice, by Esc or by the script running out. 'c' goes to the next entry beginning
    // with C whatever its case: COM1 (2), then COM2 (3). Six Downs from 0 stop on the last entry,
    // 4, and Up at 0 stays at 0. Click(10,40) hits inside row 10, the second one, so entry 1.
    // Click(13,40) hits entry 4.
    const Case cases[] = {
        {"Enter", 2, 2},          {"Down Enter", 0, 1},
        {"End Enter", 0, 4},      {"Home Enter", 3, 0},
        {"Up Enter", 0, 0},       {"Down Down Down Down Down Down Enter", 0, 4},
        {"'c' Enter", 0, 2},      {"'c' 'c' Enter", 0, 3},
        {"Esc", 1, std::nullopt}, {"", 1, std::nullopt},
        {"Click(10,40)", 0, 1},   {"Click(13,40)", 0, 4},
    };
    for (const auto& c : cases) {
        TestBackend backend(c.keys);
        Screen screen(backend);
        EXPECT_EQ(pick_list(screen, port_window(), kPorts, c.first).index, c.chosen) << c.keys;
        // Every path out of the list, chosen or not, must close its window.
        EXPECT_EQ(screen.window_count(), 0u);
    }
}

TEST(PickList, DrawsEntriesWithTheSelectionBar) {
    TestBackend backend("#shown Esc");
    Screen screen(backend);
    pick_list(screen, port_window(), kPorts, 1);
    const Grid shown = screen_at(backend, "shown");
    // Column 39 is the first inside column. Each entry takes six cells, with a blank on either
    // side of the four-letter name.
    EXPECT_EQ(shown.row_bytes(9).substr(39, 6), " LPT1 ");
    EXPECT_EQ(shown.row_bytes(10).substr(39, 6), " LPT2 ");
    EXPECT_EQ(shown.at(10, 40).attr, 0x4F);
    EXPECT_EQ(shown.at(9, 40).attr, 0x70);
    // Column 47 is just right of the window's right edge at 46, so it lies in the shadow.
    EXPECT_EQ(shown.at(9, 47).attr, 0x07); // the shadow from the open function
}

TEST(PickList, ManyEntriesGoInColumnsAndScroll) {
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("F" + std::to_string(100 + i));
    // Inside 4 rows x 20 columns: entries 6 wide, 3 per row, 12 on the window.
    TestBackend backend("PgDn PgDn #after-pgdn Down Enter");
    Screen screen(backend);
    const PickResult chosen =
        pick_list(screen, {{0, 0, 5, 21, border::Single, 7, 7}, 0x4F, {}, {}}, names, 0);
    EXPECT_EQ(chosen.index, 27u);
    const Grid after_pgdn = screen_at(backend, "after-pgdn");
    // Row 4 is the last inside row. Its columns 1-18 hold three entries of six cells each.
    EXPECT_EQ(after_pgdn.row_bytes(4).substr(1, 18), " F124  F125  F126 ");
}

TEST(FilePickList, EntersDirectoriesAndPicksAFile) {
    test::TempDir dir;
    const std::string root = std::filesystem::path(dir.path()).string() + "/";
    ::mkdir((root + "CAT").c_str(), 0755);
    test::write_file(root + "CAT/LIB5.CAT", "x");
    test::write_file(root + "CAT/LIB1.CAT", "x");
    test::write_file(root + "CAT/NOTES.TXT", "x");
    test::write_file(root + "TOP.CAT", "x");
    PickListLayout layout{{8, 5, 21, 72, border::Single, 0x71, 0x70}, 0x4F, {}, {}};

    // The list starts on the first entry after "..": the directory CAT.
    TestBackend backend("Enter #in-cat 'l' Enter");
    Screen screen(backend);
    // The pattern *.CAT applies inside CAT too, so NOTES.TXT must not be listed. 'l' then Enter
    // ends on LIB5.CAT, not LIB1.CAT.
    const auto r = file_pick_list(screen, root + "*.CAT", layout);
    ASSERT_EQ(r.status, FilePickStatus::Picked);
    EXPECT_EQ(r.full_name, root + "CAT/LIB5.CAT");
    const Grid in_cat = screen_at(backend, "in-cat");
    // Row 9 is the first inside row of a window whose top is 8. "../" and LIB1.CAT appear on that
    // same row.
    const std::string listed = in_cat.row_bytes(9);
    EXPECT_NE(listed.find("../"), std::string::npos);
    EXPECT_NE(listed.find("LIB1.CAT"), std::string::npos);
    EXPECT_EQ(listed.find("NOTES.TXT"), std::string::npos);

    // Enter goes into CAT, Home then Enter goes back up through "..", and End then Enter takes the
    // last entry of the top directory.
    TestBackend up("Enter Home Enter End Enter");
    Screen s2(up);
    EXPECT_EQ(file_pick_list(s2, root + "*.CAT", layout).full_name, root + "TOP.CAT");

    TestBackend esc("Esc");
    Screen s3(esc);
    EXPECT_EQ(file_pick_list(s3, root + "*.*", layout).status, FilePickStatus::Escape);

    TestBackend none;
    Screen s4(none);
    // A pattern whose directory does not exist gives Failed without reading any key, which is why
    // an empty script is enough.
    EXPECT_EQ(file_pick_list(s4, root + "MISSING/*.*", layout).status, FilePickStatus::Failed);
}

TEST(FilePickList, WalkingUpAndDown) {
    struct Case {
        const char* prefix;
        const char* entry;
        const char* result;
    };
    // ".." normally drops the last component of the prefix, and "CAT\" becomes empty. It is
    // appended instead when the prefix is empty, is a drive root, or already ends in "..". The new
    // part keeps the prefix's separator: a backslash after "C:\" and a slash otherwise.
    const Case cases[] = {
        {"C:\\CAT\\", "SUB", "C:\\CAT\\SUB\\"},
        {"C:\\CAT\\", "..", "C:\\"},
        {"C:\\", "..", "C:\\..\\"},
        {"", "..", "../"},
        {"/tmp/a/", "..", "/tmp/"},
        {"../", "..", "../../"},
        {"", "dir", "dir/"},
        {"CAT\\", "..", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(enter_directory(c.prefix, c.entry), c.result) << c.prefix << " " << c.entry;
}

} // namespace
} // namespace tarv::kit
