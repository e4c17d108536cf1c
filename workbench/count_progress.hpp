#pragma once
// The loaded catalog's entry count kept and shown on the status line while a long pass counts
// entries (a scan, a save); the screen is brought up to date a few times a second, not for every
// count.

#include <chrono>

#include "workbench/session.hpp"
#include "workbench/status_line.hpp"

namespace tarv::workbench {

class CountProgress {
public:
    CountProgress(Frame& frame, LoadedCatalog& catalog) : frame_(frame), catalog_(catalog) {}
    void operator()(long count) {
        catalog_.entry_count = count;
        StatusLine(frame_).show_entry_count(count);
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ >= std::chrono::milliseconds(50)) {
            frame_.screen.present();
            last_ = now;
        }
    }

private:
    Frame& frame_;
    LoadedCatalog& catalog_;
    std::chrono::steady_clock::time_point last_{};
};

} // namespace tarv::workbench
