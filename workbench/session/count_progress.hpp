#pragma once
// The entry count shown on the status line while a long pass counts entries (a scan, a save);
// the screen is brought up to date a few times a second, not for every count. The count the
// pass ends with reaches the loaded catalog through the command's result.

#include <chrono>

#include "workbench/session/session.hpp"
#include "workbench/session/status_line.hpp"

namespace tarv::workbench {

class CountProgress {
public:
    explicit CountProgress(Frame& frame) : frame_(frame) {}
    void operator()(long count) {
        StatusLine(frame_).show_entry_count(count);
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ >= std::chrono::milliseconds(50)) {
            frame_.screen.present();
            last_ = now;
        }
    }

private:
    Frame& frame_;
    std::chrono::steady_clock::time_point last_{};
};

} // namespace tarv::workbench
