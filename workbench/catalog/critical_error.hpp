#pragma once
// The printer's device-error handler: while it is installed, a failing write asks the user
// (through the prompt function) to abort or retry. Retry writes again (and asks again if that
// fails too); Abort is kept until the print clears it, so later writes of the run fail at once.

#include <functional>
#include <optional>

namespace tarv::workbench {

// What the user answered to a failing printer.
enum class PrinterChoice { Abort, Retry };

class CriticalError {
public:
    // Asks the user.
    using Prompt = std::function<PrinterChoice()>;

    explicit CriticalError(Prompt prompt) : prompt_(std::move(prompt)) {}
    ~CriticalError() { remove(); }
    CriticalError(const CriticalError&) = delete;
    CriticalError& operator=(const CriticalError&) = delete;

    void install();
    void remove();
    bool installed() const { return installed_; }

    // The answer kept from a failure of this run (only Abort is kept); nothing when none is.
    std::optional<PrinterChoice> answer() const { return answer_; }
    void clear_answer() { answer_.reset(); }

private:
    // Called by the printer stream on a failed write: true retries.
    bool on_device_error();

    Prompt prompt_;
    bool installed_ = false;
    std::optional<PrinterChoice> answer_;
};

} // namespace tarv::workbench
