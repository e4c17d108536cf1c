#pragma once
// Reports failures of the shared catalog code as lines on a console stream (the programs' own
// standard error).

#include <cstdio>
#include <string_view>

#include "common/reporter.hpp"

namespace tarv {

class ConsoleReporter : public Reporter {
public:
    explicit ConsoleReporter(std::FILE* out) : out_(out) {}

    void file_error(std::string_view file_name, FileVerb verb) override;
    void notice(std::string_view message) override;
    // Writes a message as one line (a message that ends with a line end keeps just that one).
    void line(std::string_view message);

    bool had_file_error() const { return had_file_error_; }
    std::FILE* stream() const { return out_; }

private:
    std::FILE* out_;
    bool had_file_error_ = false;
};

} // namespace tarv
