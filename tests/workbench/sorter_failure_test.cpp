// A sorter that fails part way: stand-in sorters (small scripts) that cut the index and end with
// success, end with a failure status after cutting it, or are killed by a signal. The index must
// be byte for byte as before the sort, the failure shown, the sorter's scratch files gone, the
// changes of the run still offered for saving, and Delete duplicates must not go on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/scoped_env.hpp"
#include "workbench/catalog/sorter_run.hpp"
#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* kIndex = "TARVIX.$";

using Files = std::map<std::string, std::string>;

Files files_in(const std::string& dir) {
    Files files;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file())
            files[e.path().filename().string()] = read_file(e.path().string());
    }
    return files;
}

// Takes the directory's files when the script reaches #before and #after.
class SnapshotBackend : public kit::TestBackend {
public:
    explicit SnapshotBackend(std::string dir) : dir_(std::move(dir)) {}

    kit::Event read_event(int timeout_ms) override {
        for (const char* mark : {"before", "after"}) {
            if (!taken.contains(mark) && mark_step(mark) == steps_read())
                taken[mark] = files_in(dir_);
        }
        return kit::TestBackend::read_event(timeout_ms);
    }

    std::map<std::string, Files> taken;

private:
    std::string dir_;
};

std::string entry(int n, const std::string& lib) {
    std::string name = "F" + std::to_string(n % 12) + ".ZIP/Bin";
    name.resize(16, ' ');
    return "[70000," + std::to_string(100 + n % 3) + "]    Lib:" + lib + "\r\n" + name +
           "Bytes:    100, Count:    1, 01-Feb-93\r\n\r\n   Title: file " + std::to_string(n) +
           "\r\n";
}

// 30 entries, the same file from the same uploader several times over: duplicates to drop.
std::string catalog() {
    std::string text;
    for (int n = 0; n < 30; ++n)
        text += entry(n, n % 2 == 0 ? " 7" : "12");
    return text;
}

// A sorter's script body: $1 is the index; the sorter's temporary goes to TEMP or beside it.
struct FakeSorter {
    const char* what;
    std::string script;
    std::string message;
};

const std::string kMakeTemp = "touch \"${TEMP:-$(dirname \"$1\")}/TARVIX.\\$\\$\\$\"\n";

const FakeSorter kSorters[] = {
    {"cuts the index to 10 records and ends with success", "truncate -s 620 \"$1\"\n",
     "RECSEQ lost index records. Index not sorted."},
    {"cuts a record in half and ends with success", "truncate -s -31 \"$1\"\n",
     "RECSEQ lost index records. Index not sorted."},
    {"cuts the index and fails", "truncate -s 620 \"$1\"\nexit 3\n",
     "RECSEQ failed (status 3). Index not sorted."},
    {"is killed half way", kMakeTemp + "truncate -s 1054 \"$1\"\nkill -KILL $$\n",
     "RECSEQ ended by signal 9. Index not sorted."},
    {"crashes half way", kMakeTemp + "ulimit -c 0\ntruncate -s 0 \"$1\"\nkill -SEGV $$\n",
     "RECSEQ ended by signal 11. Index not sorted."},
};

class SorterFailure : public ::testing::Test {
protected:
    SorterFailure() {
        write_file(wb.dir / "LIB.CAT", catalog());
        wb.configure_catalog("LIB.CAT");
    }
    void use_sorter(const FakeSorter& sorter) {
        fs::remove(wb.dir / "recseq");
        write_file(wb.dir / "recseq", "#!/bin/sh\n" + sorter.script);
        fs::permissions(wb.dir / "recseq", fs::perms::owner_all);
    }
    // Runs the script on a back end that takes the files at #before and #after.
    SnapshotBackend& run(const std::string& script) {
        auto backend = std::make_unique<SnapshotBackend>(wb.dir.path());
        SnapshotBackend& taken = *backend;
        EXPECT_EQ(wb.run_on(std::move(backend), script), 0);
        return taken;
    }
    void expect_index_as_before(const SnapshotBackend& run, std::size_t records) const {
        ASSERT_TRUE(run.taken.contains("before") && run.taken.contains("after"));
        const Files& before = run.taken.at("before");
        const Files& after = run.taken.at("after");
        ASSERT_TRUE(before.contains(kIndex));
        ASSERT_TRUE(after.contains(kIndex));
        EXPECT_TRUE(after.at(kIndex) == before.at(kIndex)) << "the index is not as it was";
        EXPECT_EQ(before.at(kIndex).size(), records * 62);
    }
    // The undo file is no sort's scratch: it holds the steps of the changes before.
    void expect_no_scratch(const SnapshotBackend& run, const TempDir& temp) const {
        for (const auto& [name, bytes] : run.taken.at("after")) {
            EXPECT_TRUE(name == kIndex || name == "TARVIX.$$U" || name == "LIB.CAT" ||
                        name == "TARVEN.CFG" || name == "TARVSTD.TPL" || name == "TARVEN.HLP" ||
                        name == "recseq")
                << name << " was left behind";
        }
        EXPECT_TRUE(fs::is_empty(temp.path())) << "the sorter's temporary was left in TEMP";
    }

    WorkbenchRun wb;
};

TEST_F(SorterFailure, SortPutsTheIndexBackAndSaysSo) {
    for (const FakeSorter& sorter : kSorters) {
        for (const bool in_temp : {false, true}) {
            SCOPED_TRACE(std::string(sorter.what) + (in_temp ? ", TEMP set" : ""));
            use_sorter(sorter);
            const TempDir temp;
            const ScopedEnv env("TEMP", in_temp ? std::optional(temp.path()) : std::nullopt);
            // A Delete first: changes that a failed sort must leave to be saved.
            const SnapshotBackend& r =
                run("Alt-O Enter D m 'file 29' Enter y Esc #before Ctrl-S "
                    "Enter Enter #after Alt-X n");
            EXPECT_TRUE(wb.ever_showed(sorter.message));
            EXPECT_FALSE(wb.ever_showed("Unable to start"));
            expect_index_as_before(r, 29);
            expect_no_scratch(r, temp);
            EXPECT_THAT(wb.row("after", 24), Shows(HasSubstr("    29 Entries")));
            // The Delete is still offered for saving.
            EXPECT_TRUE(wb.ever_showed("LIB.CAT not saved.  Save it now? (Y/N)"));
        }
    }
}

TEST_F(SorterFailure, DeleteDuplicatesStopsWithTheIndexAsItWas) {
    for (const FakeSorter& sorter : kSorters) {
        SCOPED_TRACE(sorter.what);
        use_sorter(sorter);
        const TempDir temp;
        const ScopedEnv env("TEMP", temp.path());
        const SnapshotBackend& r = run("Alt-O Enter #before D u Enter Enter #after Alt-X");
        EXPECT_TRUE(wb.ever_showed(sorter.message));
        EXPECT_FALSE(wb.ever_showed("entries deleted."));
        expect_index_as_before(r, 30);
        expect_no_scratch(r, temp);
        EXPECT_THAT(wb.row("after", 24), Shows(HasSubstr("    30 Entries")));
        EXPECT_FALSE(wb.ever_showed("not saved"));
    }
}

// The sorter's temporary is named as the sorter names it: the index's extension replaced by
// .$$$, upper case, in TEMP (without its trailing separators) when TEMP is set and not empty.
TEST(SorterTempName, NamedAsTheSorterNamesIt) {
    struct Case {
        std::string index;
        std::optional<std::string> temp;
        std::string name;
    };
    const Case cases[] = {
        {"/work/idx/TARVIX.$", std::nullopt, "/WORK/IDX/TARVIX.$$$"},
        {"/work/idx/TARVIX.$", "", "/WORK/IDX/TARVIX.$$$"},
        {"/work/idx/TARVIX.$", "/tmp", "/tmp/TARVIX.$$$"},
        {"/work/idx/TARVIX.$", "/tmp//", "/tmp/TARVIX.$$$"},
        {"/work/v1.2/TARVIX", "/tmp/", "/tmp/TARVIX.$$$"},
        {"/work/v1.2/TARVIX", std::nullopt, "/WORK/V1.2/TARVIX.$$$"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(workbench::sorter_temp_name(c.index, c.temp), c.name) << c.index;
}

} // namespace
} // namespace tarv::test
