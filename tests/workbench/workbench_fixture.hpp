#pragma once
// Runs the whole workbench on the kit's test back end, in a program directory of its own.

#include <filesystem>
#include <string>

#include "common/text.hpp"
#include "kit/screen.hpp"
#include "kit/test_backend.hpp"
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
        backend = std::make_unique<kit::TestBackend>(script, rows, cols);
        kit::Screen screen(*backend);
        workbench::StartOptions options;
        options.args = args;
        options.dirs = dirs ? *dirs : workbench::StartDirectories{dir.path() + "/", dir.path() + "/", std::nullopt};
        result = workbench::run_workbench(screen, options);
        return result.status;
    }

    // A configuration naming a catalog of the test directory.
    void configure_catalog(const std::string& name) {
        write_file(dir / "TARVEN.CFG", "PATH=" + dir / name + "\r\n");
    }
    std::string shown(const std::string& name) const { return upper(dir / name); }

    // A row of the screen as it stood when the n-th key of the script was read (so it shows
    // what the keys before it did), trailing blanks dropped.
    std::string row_at(std::size_t step, int row) const {
        std::string text = backend->screen_at_step(step).row_text(row);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }
    // Whether any screen presented while the script ran showed the text.
    bool ever_showed(const std::string& text) const {
        for (std::size_t i = 0; i < backend->steps_read(); ++i) {
            const kit::Grid& g = backend->screen_at_step(i);
            for (int r = 0; r < g.rows(); ++r) {
                if (g.row_text(r).find(text) != std::string::npos)
                    return true;
            }
        }
        return false;
    }

    TempDir dir;
    std::vector<std::string> args;
    std::optional<workbench::StartDirectories> dirs;  // the test directory when not set
    std::unique_ptr<kit::TestBackend> backend;
    workbench::RunResult result;
};

} // namespace tarv::test
