/*
 * Writes each report as one console line; a file error also sets the flag that had_file_error
 * reports.
 */
#include "common/console_reporter.hpp"

#include "common/file_error.hpp"

namespace tarv {

void ConsoleReporter::line(std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), out_);
    // An empty message still yields a blank line.
    if (message.empty() || message.back() != '\n')
        std::fputc('\n', out_);
}

void ConsoleReporter::file_error(std::string_view file_name, FileVerb verb) {
    had_file_error_ = true;
    line(file_error_message(file_name, verb));
}

void ConsoleReporter::notice(std::string_view message) {
    line(message);
}

} // namespace tarv
