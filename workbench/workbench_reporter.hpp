#pragma once
// Failures of shared code shown the workbench's way: file errors in a red window, notices in the
// error pop-up; a template that fails gives up the loaded catalog.

#include "common/reporter.hpp"
#include "workbench/workbench.hpp"

namespace tarv::workbench {

class WorkbenchReporter : public Reporter {
public:
    explicit WorkbenchReporter(Workbench& wb) : wb_(wb) {}
    void file_error(std::string_view file_name, std::string_view verb) override;
    void notice(std::string_view message) override;
    void catalog_given_up() override;

private:
    Workbench& wb_;
};

} // namespace tarv::workbench
