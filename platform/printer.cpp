#include "platform/printer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/environment.hpp"
#include "platform/fault_injection.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::platform {

namespace {

struct PortDevice {
    const char* port;
    const char* device;
};

constexpr PortDevice kPortDevices[] = {
    {"LPT1", "/dev/lp0"},   {"LPT2", "/dev/lp1"},   {"COM1", "/dev/ttyS0"},
    {"COM2", "/dev/ttyS1"}, {"COM3", "/dev/ttyS2"},
};

CriticalErrorHandler& handler() {
    static CriticalErrorHandler installed;
    return installed;
}

} // namespace

PrinterDevice printer_device(const std::string& port, std::string_view override_prefix) {
    if (!override_prefix.empty()) {
        const std::string variable = std::string(override_prefix) + port;
        if (auto value = get_env(variable.c_str()); value && !value->empty())
            return {*value, !value->starts_with("/dev/")};
    }
    for (const PortDevice& entry : kPortDevices) {
        if (port == entry.port)
            return {entry.device, false};
    }
    return {resolve_name(port), true};
}

void set_critical_error_handler(CriticalErrorHandler h) {
    handler() = std::move(h);
}

PrinterStream::~PrinterStream() {
    close();
}

bool PrinterStream::open(const std::string& port, std::string_view override_prefix) {
    return open(printer_device(port, override_prefix));
}

bool PrinterStream::open(const PrinterDevice& device) {
    close();
    // A file stands for a printer: what is printed goes after what it holds, as pages pile up
    // in a printer's tray. A device is written as it is.
    const int create = device.may_create ? O_CREAT : 0;
    fd_ = ::open(device.path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | create, 0666);
    send_size_ = kFirstSend;
    return fd_ >= 0;
}

void PrinterStream::close() {
    if (fd_ >= 0) {
        (void)flush();
        (void)checked_close(fd_);
    }
    fd_ = -1;
    buf_.clear();
}

bool PrinterStream::write_bytes(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = checked_write(fd_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A device error: the handler answers retry or fail, as DOS asked the user.
        if (!handler() || !handler()())
            return false;
    }
    return true;
}

bool PrinterStream::write(std::string_view text) {
    if (fd_ < 0)
        return false;
    while (!text.empty()) {
        const std::size_t line_end = text.find('\n');
        buf_.append(text.substr(0, line_end));
        if (line_end == std::string_view::npos) {
            text = {};
        } else {
            buf_.append("\r\n");
            text.remove_prefix(line_end + 1);
        }
        // A write given up drops the rest of the text with the buffer: nothing goes out after it.
        if (full() && !flush())
            return false;
    }
    return true;
}

bool PrinterStream::flush() {
    if (fd_ < 0 || buf_.empty())
        return fd_ >= 0;
    // What the device took is not sent again; what it did not take goes when retried, and is
    // dropped when the write is given up.
    const bool ok = write_bytes(buf_);
    buf_.clear();
    send_size_ = std::min(2 * send_size_, kMostSend);
    return ok;
}

} // namespace tarv::platform
