#pragma once
// The workbench on the kit's test back end, in a program directory of its own: run whole
// (WorkbenchRun), or one command at a time on a session (CommandBench).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/template_reader.hpp"
#include "common/text.hpp"
#include "kit/screen.hpp"
#include "kit/test_backend.hpp"
#include "support/marked_screens.hpp"
#include "support/screen_checks.hpp"
#include "support/temp_dir.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/commands/edit_entries.hpp"
#include "workbench/run.hpp"
#include "workbench/session/config_file.hpp"
#include "workbench/session/workbench_reporter.hpp"
#include "workbench/views/main_screen.hpp"

namespace tarv::test {

// The edit commands the command tests call: Delete with Select, and Delete, Extract and Move of
// the entries matching a text.
inline constexpr workbench::EditCommand kDeleteSelect{
    workbench::EditOperation::Delete, workbench::SelectionMode::Select, workbench::Criterion::None};
inline constexpr workbench::EditCommand kDeleteMatching{workbench::EditOperation::Delete,
                                                        workbench::SelectionMode::Matching,
                                                        workbench::Criterion::Search};
inline constexpr workbench::EditCommand kExtractMatching{workbench::EditOperation::Extract,
                                                         workbench::SelectionMode::Matching,
                                                         workbench::Criterion::Search};
inline constexpr workbench::EditCommand kMoveMatching{workbench::EditOperation::Move,
                                                      workbench::SelectionMode::Matching,
                                                      workbench::Criterion::Search};

// Three entries of the standard layout: two in library 7, one in library 12.
inline const std::string kOne =
    "[71234,567]    Lib: 7\r\n"
    "ONE.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93\r\n"
    "\r\n"
    "   Title: first file of the library\r\n";
inline const std::string kTwo =
    "[71234,567]    Lib: 7\r\n"
    "TWO.ZIP/Bin     Bytes:    200, Count:    2, 08-Feb-93\r\n"
    "\r\n"
    "   Title: second file\r\n";
inline const std::string kThree =
    "[70000,100]    Lib:12\r\n"
    "THREE.ZIP/Bin   Bytes:    300, Count:    3, 09-Feb-93\r\n"
    "\r\n"
    "   Title: third file\r\n";

class WorkbenchRun {
public:
    WorkbenchRun() {
        for (const char* name : {"TARVSTD.TPL", "TARVEN.HLP"}) {
            std::filesystem::copy_file(std::string(TARV_BIN_DIR) + "/" + name, dir / name);
        }
    }

    // Runs the workbench on a script of keys; the exit status.
    int run(const std::string& script, int rows = 25, int cols = 80) {
        return run_on(std::make_unique<kit::TestBackend>("", rows, cols), script);
    }

    // The same on a back end of the test's own (one that watches or answers as the keys run).
    int run_on(std::unique_ptr<kit::TestBackend> with, const std::string& script) {
        backend = std::move(with);
        if (!backend->push(script))
            ADD_FAILURE() << backend->error();
        kit::Screen screen(*backend);
        workbench::StartOptions options;
        options.args = args;
        options.dirs =
            dirs ? *dirs
                 : workbench::StartDirectories{dir.path() + "/", dir.path() + "/", std::nullopt};
        result = workbench::run_workbench(screen, options);
        return result.status;
    }

    // A configuration naming a catalog of the test directory.
    void configure_catalog(const std::string& name) {
        write_file(dir / "TARVEN.CFG", "PATH=" + dir / name + "\r\n");
    }
    std::string shown(const std::string& name) const { return upper(dir / name); }

    // A row of the screen as it stood when the key after #mark in the script was read (so it
    // shows what the keys before the mark did), for EXPECT_THAT(..., Shows(...)).
    MarkedRow row(std::string_view mark, int row) const { return row_at(*backend, mark, row); }
    // Whether any screen presented while the script ran showed the text.
    ::testing::AssertionResult ever_showed(std::string_view text) const {
        return test::ever_showed(*backend, text);
    }

    TempDir dir;
    std::vector<std::string> args;
    std::optional<workbench::StartDirectories> dirs; // the test directory when not set
    std::unique_ptr<kit::TestBackend> backend;
    workbench::RunResult result;
};

// A session on the test back end whose commands are called directly, each on a script of keys,
// and whose results are applied as the main menu applies them. The program directory holds the
// standard template, which is the template in force, and LIB.CAT is the catalog Open offers.
class CommandBench {
public:
    CommandBench() {
        std::filesystem::copy_file(std::string(TARV_BIN_DIR) + "/TARVSTD.TPL", dir / "TARVSTD.TPL");
        workbench::FileNames& names = session.names;
        names = workbench::name_files({dir.path() + "/", dir.path() + "/", std::nullopt});
        workbench::WorkbenchReporter reporter(session.frame, nullptr);
        EXPECT_NE(workbench::read_config(names, session.settings, reporter),
                  workbench::ConfigRead::Failed);
        platform::TextReader stream;
        EXPECT_TRUE(stream.open(names.template_file.full_name));
        EXPECT_EQ(
            read_template(stream, names.template_file.full_name, session.catalog.table, reporter),
            TemplateRead::Complete);
        workbench::name_work_file(names);
        names.catalog = FileSpec::from_full_name(dir / "LIB.CAT");
        workbench::draw_background(session);
    }
    ~CommandBench() { screen.close_all(); }
    CommandBench(const CommandBench&) = delete;
    CommandBench& operator=(const CommandBench&) = delete;

    using Command = std::function<workbench::CommandResult(workbench::Session&)>;
    // Runs the command with the keys, applies its result; the result.
    workbench::CommandResult run(const std::string& keys, const Command& command) {
        if (!backend.push(keys))
            ADD_FAILURE() << backend.error();
        const workbench::CommandResult result = command(session);
        workbench::apply_result(session, result);
        return result;
    }

    workbench::EditContext edit() {
        return {session.frame, session.names, session.settings, session.catalog};
    }
    workbench::CommandResult open(const std::string& keys) {
        return run(keys, [this](workbench::Session&) { return workbench::file_open(edit()); });
    }
    workbench::CommandResult save(const std::string& keys) {
        return run(keys, [this](workbench::Session&) { return workbench::file_save(edit()); });
    }
    workbench::CommandResult sort(const std::string& keys) {
        return run(keys, [this](workbench::Session& s) {
            return workbench::sort_catalog(edit(), s.sort_keys);
        });
    }
    workbench::CommandResult delete_duplicates(const std::string& keys) {
        return run(keys,
                   [this](workbench::Session&) { return workbench::delete_duplicates(edit()); });
    }
    workbench::CommandResult edit_entries(const std::string& keys,
                                          const workbench::EditCommand& command) {
        return run(keys, [this, command](workbench::Session& s) {
            return workbench::edit_entries(edit(), s.prompts, s.critical, command);
        });
    }
    workbench::CommandResult undo(const std::string& keys) {
        return run(keys, [this](workbench::Session&) { return workbench::undo_change(edit()); });
    }
    workbench::CommandResult save_prompt(const std::string& keys) {
        return run(keys, [this](workbench::Session&) { return workbench::save_prompt(edit()); });
    }

    // The status line as the screen shows it now.
    std::string status_line() {
        screen.present();
        return backend.trimmed(session.frame.rows - 1);
    }

    TempDir dir;
    kit::TestBackend backend;
    kit::Screen screen{backend};
    workbench::Session session{screen};
};

} // namespace tarv::test
