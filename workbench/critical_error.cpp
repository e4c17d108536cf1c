#include "workbench/critical_error.hpp"

#include "platform/printer.hpp"

namespace tarv::workbench {

void CriticalError::install() {
    if (installed_)
        return;
    platform::set_critical_error_handler([this] { return on_device_error(); });
    answer_ = 0;
    installed_ = true;
}

void CriticalError::remove() {
    if (!installed_)
        return;
    platform::set_critical_error_handler({});
    answer_ = 0;
    installed_ = false;
}

bool CriticalError::on_device_error() {
    // An earlier failure of this run was answered Abort and not yet cleared: fail without
    // asking.
    if (answer_ != 0)
        return false;
    answer_ = prompt_();
    if (answer_ != 'R')
        return false;
    // A retry that fails again asks again: only Abort stops the print.
    answer_ = 0;
    return true;
}

} // namespace tarv::workbench
