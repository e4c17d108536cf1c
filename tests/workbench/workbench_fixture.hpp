#pragma once
// Runs the whole workbench on the kit's test back end, in a program directory of its own.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text.hpp"
#include "kit/screen.hpp"
#include "kit/test_backend.hpp"
#include "support/marked_screens.hpp"
#include "support/screen_checks.hpp"
#include "support/temp_dir.hpp"
#include "workbench/run.hpp"

namespace tarv::test {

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

} // namespace tarv::test
