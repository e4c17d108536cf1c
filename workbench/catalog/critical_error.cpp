#include "workbench/catalog/critical_error.hpp"

#include "platform/printer.hpp"

namespace tarv::workbench {

void CriticalError::install() {
    if (installed_)
        return;
    platform::set_critical_error_handler([this] { return on_device_error(); });
    answer_.reset();
    installed_ = true;
}

void CriticalError::remove() {
    if (!installed_)
        return;
    platform::set_critical_error_handler({});
    answer_.reset();
    installed_ = false;
}

bool CriticalError::on_device_error() {
    // An earlier failure of this run was answered Abort and not yet cleared: fail without
    // asking.
    if (answer_)
        return false;
    if (prompt_() == PrinterChoice::Abort) {
        answer_ = PrinterChoice::Abort;
        return false;
    }
    // A retry that fails again asks again: only Abort stops the print.
    return true;
}

} // namespace tarv::workbench
