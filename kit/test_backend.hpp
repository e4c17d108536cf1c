#pragma once
// A back end without a terminal: keys come from a script, and what the kit presented can be read
// back as text rows and attributes. When the script has run out every read answers
// key::EndOfInput, so a dialog ends instead of waiting for ever; a loop that keeps asking after
// that is a fault, and the back end stops the test with a message. Every screen in place when a
// step was read is kept, so a test can look at it by step number or by a mark of the script.

#include "kit/backend.hpp"
#include "kit/key_script.hpp"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::kit {

class TestBackend : public Backend {
public:
    explicit TestBackend(std::string_view script = {}, int rows = 25, int cols = 80);

    // Adds keys at the end of the script; false (with error()) for a script that cannot be read.
    // A mark names the step after it; a mark pushed again names its new place from then on.
    bool push(std::string_view script);
    const std::string& error() const { return error_; }

    int rows() const override { return rows_; }
    int cols() const override { return cols_; }
    void present(const Grid& grid, const Caret& caret) override;
    Event read_event(int timeout_ms) override;
    void bell() override { ++bells_; }
    void suspend() override { ++suspends_; }
    void resume() override { ++resumes_; }
    void set_options(const DisplayOptions& options) override { options_ = options; }

    // The last presented screen.
    const Grid& screen() const { return screen_; }
    const Caret& caret() const { return caret_; }
    std::string row(int r) const { return screen_.row_text(r); }
    // `count` cells of a row from column `col`, as UTF-8 text.
    std::string text(int r, int col, int count) const;
    // The row as UTF-8 with trailing blanks dropped.
    std::string trimmed(int r) const;
    std::uint8_t attr(int r, int c) const { return screen_.at(r, c).attr; }
    // The screen as it was presented when the n-th scripted step (0-based) was read.
    const Grid& screen_at_step(std::size_t n) const { return at_step_.at(n); }
    // The step a mark of the script stands before, counted over everything pushed; whether the
    // run got that far is for the caller to compare with steps_read().
    std::optional<std::size_t> mark_step(std::string_view name) const;
    std::size_t steps_read() const { return at_step_.size(); }
    std::size_t steps_left() const { return steps_.size(); }
    int bells() const { return bells_; }
    int suspends() const { return suspends_; }
    int resumes() const { return resumes_; }
    const DisplayOptions& options() const { return options_; }

private:
    std::deque<ScriptStep> steps_;
    std::string error_;
    int rows_;
    int cols_;
    Grid screen_;
    Caret caret_;
    std::vector<Grid> at_step_;
    std::map<std::string, std::size_t, std::less<>> marks_;
    int reads_after_end_ = 0;
    int bells_ = 0;
    int suspends_ = 0;
    int resumes_ = 0;
    DisplayOptions options_;
};

} // namespace tarv::kit
