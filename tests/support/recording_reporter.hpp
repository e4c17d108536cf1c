/*
 * Stores every report it receives so a test can inspect it afterwards: file errors as their
 * formatted messages, notices word for word, and a count of the catalogs given up.
 */
#pragma once
// A Reporter for tests: keeps everything it was told.

#include <string>
#include <vector>

#include "common/file_error.hpp"
#include "common/reporter.hpp"

namespace tarv::test {

class RecordingReporter : public Reporter {
public:
    void file_error(std::string_view file_name, FileVerb verb) override {
        file_errors.push_back(file_error_message(file_name, verb));
    }
    void notice(std::string_view message) override { notices.emplace_back(message); }
    void catalog_given_up() override { ++given_up; }

    std::vector<std::string> file_errors;
    std::vector<std::string> notices;
    int given_up = 0;
};

} // namespace tarv::test
