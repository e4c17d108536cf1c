// The editing commands on a failing disk. Each command runs once cleanly, counting its writes,
// fsyncs, renames and closes; then once for every one of them, that one made to fail. A failure
// must be shown, and no file the user had may be lost or left half written: after the command
// every file is byte for byte as it was before or as the clean run left it, and no scratch file
// is left that a later run would not remove. A failure that nothing showed must have changed
// nothing: the files are then those of the clean run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/fault_injection.hpp"
#include "support/fault_walk.hpp"
#include "support/scoped_env.hpp"
#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

namespace fs = std::filesystem;
using platform::Fault;
using platform::FaultOp;
using platform::FaultPlan;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr std::array kKinds = {FaultOp::Write, FaultOp::Fsync, FaultOp::Rename, FaultOp::Close};
constexpr const char* kIndex = "TARVIX.$";
constexpr const char* kWorkFile = "TARVIX.$$W"; // removed when the workbench next starts
constexpr const char* kUndoFile = "TARVIX.$$U"; // the undo steps: scratch, as the work file
// The question when the undo step of a change cannot be kept; answered Y, so that the change
// goes on without it.
constexpr const char* kUndoQuestion = "this change could not be undone. Go on? (Y/N)";
constexpr const char* kSorter = "recseq";

using Counts = FaultCounts; // of the kinds above only
// Every regular file of a directory (the sorter program aside), by name, with its bytes.
using Files = std::map<std::string, std::string>;

Files files_in(const std::string& dir) {
    Files files;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name != kSorter)
            files[name] = read_file(e.path().string());
    }
    return files;
}

// The fault as the stand-in sorter reads it from its environment: "write 2".
std::string fault_text(const Fault& fault) {
    return std::string(platform::fault_op_name(fault.op)) + " " + std::to_string(fault.nth);
}

// The script's keys, but between the marks #arm and #disarm a fault plan is armed (the
// directory's files are taken at both), and every error window is answered here and noted,
// since a clean run shows none: Enter for a file error or an error pop-up, R at a printer fault
// so that the write is tried again, Y when a change is to go on without its undo step.
class FaultingBackend : public kit::TestBackend {
public:
    FaultingBackend(std::string dir, std::optional<Fault> fault)
        : dir_(std::move(dir)), fault_(fault) {}

    kit::Event read_event(int timeout_ms) override {
        if (const std::optional<kit::Event> answer = answer_error_window())
            return *answer;
        if (!before && mark_step("arm") == steps_read()) {
            before = files_in(dir_);
            if (fault_)
                plan_.emplace(*fault_);
            else
                plan_.emplace();
        }
        if (plan_ && mark_step("disarm") == steps_read()) {
            disarm();
            after = files_in(dir_);
        }
        return kit::TestBackend::read_event(timeout_ms);
    }

    // Ends the plan if the run ended before #disarm.
    void disarm() {
        if (!plan_)
            return;
        for (const FaultOp op : kKinds)
            counts[op] = plan_->count(op);
        fired = plan_->fired();
        plan_.reset();
    }

    std::optional<Files> before; // at #arm
    std::optional<Files> after;  // at #disarm
    std::vector<std::string> shown;
    Counts counts;
    bool fired = false;

private:
    static constexpr int kMostAnswers = 20; // an error window that stays up is the test's fault

    std::optional<kit::Event> answer_error_window() {
        if (shown.size() >= kMostAnswers)
            return std::nullopt;
        for (int r = 0; r < rows(); ++r) {
            const std::string text = trimmed(r);
            if (text.find("Not online?") != std::string::npos)
                return noted(text, kit::Key{'r'});
            if (text.find(kUndoQuestion) != std::string::npos)
                return noted(text, kit::Key{'y'});
            if (text.find("ERROR ") != std::string::npos)
                return noted(text, kit::key::Enter);
            if (text.find("[ Error ]") != std::string::npos && r + 1 < rows())
                return noted(trimmed(r + 1), kit::key::Enter);
        }
        return std::nullopt;
    }
    kit::Event noted(const std::string& text, kit::Key answer) {
        shown.push_back(text);
        return kit::Event::of_key(answer);
    }

    std::string dir_;
    std::optional<Fault> fault_;
    std::optional<FaultPlan> plan_;
};

// Catalog entries in the standard layout.
std::string entry(const std::string& lib, const std::string& name_cell, const std::string& title,
                  int extra_lines = 0) {
    std::string cell = name_cell;
    cell.resize(16, ' ');
    std::string text = "[71234,567]    Lib:" + lib + "\r\n" + cell +
                       "Bytes:    100, Count:    1, 01-Feb-93\r\n\r\n   Title: " + title + "\r\n";
    for (int i = 1; i <= extra_lines; ++i)
        text += "   line " + std::to_string(i) + " of a description longer than a buffer   \r\n";
    return text;
}

// ONE.ZIP twice (libraries 7 and 12): a duplicate to drop.
const std::string kSmall =
    entry(" 7", "ONE.ZIP/Bin", "first zip") + entry(" 9", "TWO.ARC/Bin", "second") +
    entry(" 3", "THREE.ZIP/Bin", "third zip") + entry("12", "ONE.ZIP/Bin", "first zip again");
// The second entry larger than the writers' buffers, so it goes out in more than one write.
const std::string kLong = entry(" 7", "ONE.ZIP/Bin", "first zip") +
                          entry(" 9", "TWO.ARC/Bin", "second", 1500) +
                          entry(" 3", "THREE.ZIP/Bin", "third zip");
const std::string kDestination = "kept from before\r\n";

enum class Where { Workbench, Sorter };

struct Command {
    const char* name;
    const std::string& catalog;
    // Keys after File/Open; "{dir}" stands for the test directory. #arm and #disarm mark
    // where the plan holds.
    std::string keys;
    // Kinds whose failure must be shown. The others may pass unshown when they change nothing,
    // as the flush of a directory, the close of a file already flushed to the disk, or a
    // rename that a copy then stands in for.
    std::vector<FaultOp> must_show;
    // What the failure windows may say.
    std::vector<std::string> messages;
    // The sorter rewrites the index: its own operations fail in turn too, and an index it sorted
    // is whole though the command went no further.
    bool sorter = false;
    std::string destination = kDestination; // OUT.TXT before the command
};

std::string with_dir(std::string keys, const std::string& dir) {
    for (std::size_t at; (at = keys.find("{dir}")) != std::string::npos;)
        keys.replace(at, 5, dir);
    return keys;
}

struct Outcome {
    int status = 0;
    std::string fatal;
    std::vector<std::string> shown;
    std::optional<Files> before;
    std::optional<Files> after;
    Files final; // when the workbench has ended
    Counts counts;
    Counts sorter_counts;
    bool fired = false;
};

Counts read_counts(const std::string& file) {
    Counts counts;
    std::istringstream in(read_file(file));
    std::string kind;
    std::uint64_t n = 0;
    while (in >> kind >> n) {
        for (const FaultOp op : kKinds) {
            if (platform::fault_op_name(op) == kind)
                counts[op] = n;
        }
    }
    return counts;
}

// Every run of a command in the same directory, so the names the files hold are the same.
Outcome run_command(WorkbenchRun& wb, const Command& command, Where where,
                    std::optional<Fault> fault) {
    for (const auto& [name, bytes] : files_in(wb.dir.path())) {
        if (name != "TARVSTD.TPL" && name != "TARVEN.HLP")
            fs::remove(wb.dir / name);
    }
    write_file(wb.dir / "LIB.CAT", command.catalog);
    wb.configure_catalog("LIB.CAT");
    write_file(wb.dir / "OUT.TXT", command.destination);
    if (!fs::exists(wb.dir / kSorter))
        fs::copy_file(TARV_FAULT_SORTER, wb.dir / kSorter);
    const TempDir side;
    const ScopedEnv port("TARVEN_LPT1", wb.dir / "LPT1.PRN");
    const ScopedEnv counts("TARV_TEST_SORTER_COUNTS", side / "counts");
    const ScopedEnv sorter_fault("TARV_TEST_SORTER_FAULT", fault && where == Where::Sorter
                                                               ? std::optional(fault_text(*fault))
                                                               : std::nullopt);
    auto backend = std::make_unique<FaultingBackend>(
        wb.dir.path(), where == Where::Workbench ? fault : std::nullopt);
    FaultingBackend& watch = *backend;
    Outcome out;
    out.status =
        wb.run_on(std::move(backend),
                  "Alt-O Enter " + with_dir(command.keys, wb.dir.path()) + " #disarm Alt-X n");
    watch.disarm();
    out.fatal = wb.result.fatal_message;
    out.shown = watch.shown;
    out.before = watch.before;
    out.after = watch.after;
    out.final = files_in(wb.dir.path());
    out.counts = watch.counts;
    out.fired = watch.fired;
    if (fs::exists(side / "counts"))
        out.sorter_counts = read_counts(side / "counts");
    if (where == Where::Sorter && fault)
        out.fired = out.sorter_counts[fault->op] >= fault->nth;
    return out;
}

// The files that differ between two takes, for a failure's message.
std::string differences(const Files& a, const Files& b) {
    std::string text;
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        if (other == b.end())
            text += " " + name + " only in the first;";
        else if (other->second != bytes)
            text += " " + name + " differs;";
    }
    for (const auto& [name, bytes] : b) {
        if (!a.contains(name))
            text += " " + name + " only in the second;";
    }
    return text;
}

// The same index records, in any order: a sort that stopped half way loses none.
bool same_records(const std::string& a, const std::string& b) {
    const auto records = [](const std::string& index) {
        std::vector<std::string> lines;
        std::istringstream in(index);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    return records(a) == records(b);
}

bool holds(const Files& files, const std::string& name, const std::string& bytes) {
    const auto it = files.find(name);
    return it != files.end() && it->second == bytes;
}

// A fatal end: the files the user had are whole, and what the command made is kept somewhere.
void expect_work_kept(const Outcome& clean, const Outcome& run) {
    EXPECT_THAT(run.fatal, StartsWith("Unable to continue due to"));
    for (const auto& [name, bytes] : *run.before) {
        if (name == kIndex)
            continue; // the exit handler deletes it
        const auto now = run.final.find(name);
        EXPECT_TRUE(now != run.final.end() &&
                    (now->second == bytes || holds(*clean.after, name, now->second)))
            << name << " was lost or is half written";
    }
    for (const auto& [name, bytes] : *clean.after) {
        if (holds(*run.before, name, bytes))
            continue;
        bool kept = false;
        for (const auto& [other, other_bytes] : run.final)
            kept = kept || other_bytes == bytes;
        EXPECT_TRUE(kept) << "the new " << name << " is nowhere";
    }
}

void expect_sound(const Command& command, const Outcome& clean, const Outcome& run, FaultOp op) {
    EXPECT_TRUE(run.fired) << "the failure never came";
    for (const std::string& text : run.shown) {
        bool known = text.find(kUndoQuestion) != std::string::npos;
        for (const std::string& message : command.messages)
            known = known || text.find(message) != std::string::npos;
        EXPECT_TRUE(known) << "shown: " << text;
    }
    if (run.status == 16) {
        expect_work_kept(clean, run);
        return;
    }
    ASSERT_EQ(run.status, 0);
    ASSERT_TRUE(run.before && run.after) << "the command did not come back to the menu";
    const Files& before = *run.before;
    const Files& done = *clean.after;
    const Files& now = *run.after;
    for (const auto& [name, bytes] : now) {
        const bool reordered = command.sorter && name == kIndex && before.contains(name) &&
                               same_records(before.at(name), bytes);
        EXPECT_TRUE(holds(before, name, bytes) || holds(done, name, bytes) || reordered)
            << name << " is neither as it was nor as a clean run leaves it: "
            << ::testing::PrintToString(bytes.substr(0, 200));
    }
    for (const auto& [name, bytes] : before) {
        // The work and undo files are scratch (a Save ends the undo steps); without an index no
        // catalog stays loaded, which is shown.
        if (name != kWorkFile && name != kUndoFile && (name != kIndex || run.shown.empty())) {
            EXPECT_TRUE(now.contains(name)) << name << " was lost";
        }
    }
    if (run.shown.empty()) {
        EXPECT_EQ(std::count(command.must_show.begin(), command.must_show.end(), op), 0)
            << "the failure was not shown";
        EXPECT_TRUE(now == done) << "a failure nothing showed changed the outcome:"
                                 << differences(now, done);
    }
    for (const auto& [name, bytes] : run.final) {
        EXPECT_TRUE(clean.final.contains(name) || name == kWorkFile) << name << " was left behind";
    }
}

void run_every_fault(WorkbenchRun& wb, const Command& command, Where where, const Outcome& clean) {
    const Counts& counts = where == Where::Workbench ? clean.counts : clean.sorter_counts;
    for (const Fault& fault : every_fault(counts)) {
        SCOPED_TRACE(std::string(command.name) + (where == Where::Sorter ? ", sorter's " : ", ") +
                     describe(fault, counts));
        expect_sound(command, clean, run_command(wb, command, where, fault), fault.op);
    }
}

TEST(EditFaults, EveryWritePathKeepsTheUsersFilesWhole) {
    // Save and Convert write a catalog that differs from the one loaded: an entry is deleted
    // first.
    const std::string deleted = "D m 'third' Enter y Esc #arm ";
    const std::string destination = "Ctrl-Y '{dir}/OUT.TXT' Enter #arm y Esc";
    const Command commands[] = {
        {"save", kSmall, deleted + "Alt-S Enter", {FaultOp::Write}, {"ERROR writing"}},
        {"save a long catalog",
         kLong,
         deleted + "Alt-S Enter",
         {FaultOp::Write},
         {"ERROR writing"}},
        {"save under a new name",
         kSmall,
         deleted + "Alt-S Tab Ctrl-Y 'new.cat' Enter",
         {FaultOp::Write},
         {"ERROR writing"}},
        {"convert", kSmall, deleted + "F C Enter", {FaultOp::Write}, {"ERROR writing"}},
        {"delete matching, all",
         kSmall,
         "#arm D m 'zip' Enter a Esc",
         {FaultOp::Write, FaultOp::Close},
         {"ERROR writing"}},
        {"extract one",
         kSmall,
         "E m 'second' Enter " + destination,
         {FaultOp::Write, FaultOp::Close},
         {"ERROR writing"}},
        {"extract a long entry",
         kLong,
         "E m 'second' Enter " + destination,
         {FaultOp::Write, FaultOp::Close},
         {"ERROR writing"}},
        {"move one",
         kSmall,
         "M m 'second' Enter " + destination,
         {FaultOp::Write, FaultOp::Close},
         {"ERROR writing"}},
        {"move a long entry",
         kLong,
         "M m 'second' Enter " + destination,
         {FaultOp::Write, FaultOp::Close},
         {"ERROR writing"}},
        {"sort",
         kSmall,
         "#arm Ctrl-S Enter",
         {FaultOp::Write},
         {"RECSEQ failed", "ERROR writing"},
         true},
        {"delete duplicates",
         kSmall,
         "#arm D u Enter Esc",
         {FaultOp::Write},
         {"RECSEQ failed", "ERROR writing"},
         true},
        {"print to a port file",
         kSmall,
         "#arm Alt-P Enter",
         {FaultOp::Write},
         {"LPT1 error. Not online?", "ERROR writing"}},
        {"print using",
         kSmall,
         "#arm Alt-U Ctrl-End 'cp %s {dir}/COPY.TXT' Enter",
         {FaultOp::Write},
         {"ERROR writing"}},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        WorkbenchRun wb;
        const Outcome clean = run_command(wb, command, Where::Workbench, std::nullopt);
        ASSERT_EQ(clean.status, 0);
        ASSERT_TRUE(clean.before && clean.after);
        EXPECT_THAT(clean.shown, ::testing::IsEmpty());
        EXPECT_NE(*clean.after, *clean.before) << "the command changed nothing";
        run_every_fault(wb, command, Where::Workbench, clean);
        if (command.sorter)
            run_every_fault(wb, command, Where::Sorter, clean);
    }
}

// A disk that fills part way through an entry's write: the destination never ends in half an
// entry. Extract keeps the entries written before (and gets the destination's old end back when
// nothing of the run is left in it); a Move, which leaves the index as it was, puts the
// destination back byte for byte.
TEST(EditFaults, AWriteCutShortLeavesNoHalfEntryInTheDestination) {
    const std::string one = entry(" 7", "ONE.ZIP/Bin", "first zip"); // appended as it stands
    const std::string dos = "kept from before\r\n\x1a";
    const std::string destination = "Ctrl-Y '{dir}/OUT.TXT' Enter ";
    struct Case {
        const char* name;
        std::string keys; // the first write after #arm puts out half the entry, then fails
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"extract, the second entry cut short", "E S " + destination + "y n #arm y", dos,
         "kept from before\r\n" + one},
        {"extract, the first entry cut short", "E S " + destination + "#arm y", dos, dos},
        {"extract after a line without its end", "E S " + destination + "y n #arm y", "kept",
         "kept\r\n" + one},
        {"move, the second entry cut short", "M S " + destination + "y n #arm y", dos, dos},
        {"move, the first entry cut short", "M S " + destination + "#arm y", "kept", "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkbenchRun wb;
        Command command{c.name, kSmall, c.keys, {FaultOp::Write}, {"ERROR writing"}};
        command.destination = c.before;
        const Outcome run = run_command(
            wb, command, Where::Workbench,
            Fault{FaultOp::Write, 1, ENOSPC, Fault::Repeat::Once, /*part_written=*/true});
        EXPECT_TRUE(run.fired);
        EXPECT_THAT(run.shown, ::testing::ElementsAre(HasSubstr("OUT.TXT. Disk full?")));
        ASSERT_TRUE(run.before && run.after);
        EXPECT_EQ(run.after->at("OUT.TXT"), c.after);
        EXPECT_EQ(run.after->at(kIndex), run.before->at(kIndex));
    }
}

} // namespace
} // namespace tarv::test
