#pragma once
// The printer's device-error handler: while it is installed, a failing write asks the user
// (through the prompt function) to abort or retry. Retry writes again (and asks again if that
// fails too); Abort is kept until the print clears it, so later writes of the run fail at once.

#include <functional>

namespace tarv::workbench {

class CriticalError {
public:
    // Asks the user; returns 'A' or 'R'.
    using Prompt = std::function<char()>;

    explicit CriticalError(Prompt prompt) : prompt_(std::move(prompt)) {}
    ~CriticalError() { remove(); }
    CriticalError(const CriticalError&) = delete;
    CriticalError& operator=(const CriticalError&) = delete;

    void install();
    void remove();
    bool installed() const { return installed_; }

    char answer() const { return answer_; }
    void clear_answer() { answer_ = 0; }

private:
    // Called by the printer stream on a failed write: true retries.
    bool on_device_error();

    Prompt prompt_;
    bool installed_ = false;
    char answer_ = 0;
};

} // namespace tarv::workbench
