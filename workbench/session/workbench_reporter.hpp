#pragma once
// Failures of shared code shown the workbench's way: file errors in a red window, notices in the
// error pop-up; a template that fails gives up the loaded catalog.

#include "common/reporter.hpp"
#include "workbench/session/session.hpp"

namespace tarv::workbench {

class WorkbenchReporter : public Reporter {
public:
    // Without a loaded catalog, a template failure has nothing to give up.
    WorkbenchReporter(Frame& frame, LoadedCatalog* catalog) : frame_(frame), catalog_(catalog) {}
    void file_error(std::string_view file_name, FileVerb verb) override;
    void notice(std::string_view message) override;
    void file_message(std::string_view message) override;
    void catalog_given_up() override;

private:
    Frame& frame_;
    LoadedCatalog* catalog_;
};

} // namespace tarv::workbench
