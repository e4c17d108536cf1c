#pragma once
// The status line's entry count during a run that takes entries one after another: drawn only
// before the screen can next be seen, not formatted and drawn again for every entry taken.

#include <string_view>

#include "common/reporter.hpp"
#include "workbench/session/status_line.hpp"

namespace tarv::workbench {

// The status line's entry count, drawn only before the screen can next be seen: a run taking
// entries without asking would otherwise format and draw it once for every entry. Whatever
// shows the screen, a message included, draws the count due first.
class DueCount {
public:
    explicit DueCount(StatusLine& status) : status_(status) {}
    void set(long count) {
        count_ = count;
        due_ = true;
    }
    void draw() {
        if (due_)
            status_.show_entry_count(count_);
        due_ = false;
    }

private:
    StatusLine& status_;
    long count_ = 0;
    bool due_ = false;
};

// Messages about files, each after the count due is drawn.
class CountFirstReporter : public Reporter {
public:
    CountFirstReporter(Reporter& shown, DueCount& count) : shown_(shown), count_(count) {}
    void file_error(std::string_view file_name, FileVerb verb) override {
        count_.draw();
        shown_.file_error(file_name, verb);
    }
    void notice(std::string_view message) override {
        count_.draw();
        shown_.notice(message);
    }
    void file_message(std::string_view message) override {
        count_.draw();
        shown_.file_message(message);
    }
    void catalog_given_up() override {
        count_.draw();
        shown_.catalog_given_up();
    }

private:
    Reporter& shown_;
    DueCount& count_;
};

} // namespace tarv::workbench
