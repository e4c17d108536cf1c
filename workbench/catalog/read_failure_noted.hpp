#pragma once
// A reporter for work done on a thread that has no one to tell: it only notes that something
// failed, for the work to be left to the program's own thread, which reports it.

#include "common/reporter.hpp"

namespace tarv::workbench {

class ReadFailureNoted : public Reporter {
public:
    void file_error(std::string_view, FileVerb) override { failed = true; }
    void notice(std::string_view) override { failed = true; }
    bool failed = false;
};

} // namespace tarv::workbench
