#include "workbench/views/entry_page_view.hpp"

#include <string>
#include <utility>

#include "common/index_record.hpp"

#include "kit/attributes.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/status_line.hpp"

namespace tarv::workbench {

namespace {

std::string expand_tabs(const std::string& line) {
    std::string out;
    for (const char c : line) {
        if (c == '\t')
            out.append(8 - out.size() % 8, ' ');
        else
            out.push_back(c);
    }
    return out;
}

kit::WindowLayout view_layout(const Frame& frame) {
    return {1,
            0,
            frame.rows - 2,
            frame.cols - 1,
            kit::border::None,
            kit::attribute::EntryView,
            kit::attribute::EntryView};
}

// A page read again only to be shown: a failure is left for the view's next read to report.
class QuietReporter : public Reporter {
public:
    void file_error(std::string_view, FileVerb) override {}
    void notice(std::string_view) override {}
};

} // namespace

kit::OwnedWindow open_view_window(Frame& frame) {
    kit::OwnedWindow window = kit::open_owned_window(frame.screen, view_layout(frame));
    if (!window.is_open())
        fatal_error_exit(frame.screen, "Error opening view window.");
    return window;
}

std::size_t page_rows(const Frame& frame) {
    return static_cast<std::size_t>(frame.rows - 3);
}

void show_entry_page(Frame& frame, const EntryPage& page, long number) {
    kit::Screen& screen = frame.screen;
    // A redraw after a resize may come while a dialog is in front of the view.
    kit::Window* view = screen.window(frame.view_window);
    if (view == nullptr)
        view = screen.active_window();
    if (view == nullptr)
        return;
    view->clear();
    StatusLine(frame).show_current_entry(number);
    int row = 0;
    for (const std::string& line : page.lines)
        view->put(row++, 0, expand_tabs(line), kit::attribute::EntryView);
}

void restore_help_text(Frame& frame) {
    StatusLine status(frame);
    status.show_at(frame.cols / 2 - 21, "                F1 - HELP                   ",
                   kit::attribute::StatusText);
    status.drop_note();
}

ViewRegistration::ViewRegistration(Frame& frame, kit::WindowHandle window,
                                   std::function<void()> redraw)
    : frame_(frame), previous_window_(std::exchange(frame.view_window, window)),
      previous_redraw_(std::exchange(frame.redraw_view, std::move(redraw))) {}

ViewRegistration::~ViewRegistration() {
    frame_.view_window = previous_window_;
    frame_.redraw_view = std::move(previous_redraw_);
}

void follow_view_window(Frame& frame) {
    if (frame.view_window == 0 ||
        !frame.screen.relayout_window(frame.view_window, view_layout(frame)))
        return;
    if (frame.redraw_view)
        frame.redraw_view();
}

bool show_entry_again(Frame& frame, const CatalogSource& source, std::int64_t offset, long number) {
    IndexRecord at;
    at.offset = offset;
    EntryPage page;
    QuietReporter quiet;
    if (fetch_page(source, at, Selection{}, page, quiet) != PageFetch::Qualifies)
        return false;
    show_entry_page(frame, page, number);
    return true;
}

} // namespace tarv::workbench
