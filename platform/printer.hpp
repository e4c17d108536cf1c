#pragma once
// Printer devices opened by their DOS port names, as text output with device-error handling.

#include <functional>
#include <string>
#include <string_view>

namespace tarv::platform {

// The host file behind a port name, and whether opening it may create it.
struct PrinterDevice {
    std::string path;
    bool may_create = false; // a plain file; a device is never created
    friend bool operator==(const PrinterDevice&, const PrinterDevice&) = default;
};

// LPT1 /dev/lp0, LPT2 /dev/lp1, COM1 /dev/ttyS0, COM2 /dev/ttyS1, COM3 /dev/ttyS2: these are
// devices, opened only when they exist. The program names its override variables by a prefix:
// with "TARVEN_", TARVEN_LPT1=/tmp/out.prn sends LPT1's output to that file, which may be
// created (unless it lies in /dev, where only devices live). An empty prefix looks up no
// variable. Any other port name is a file of that name, which may be created.
PrinterDevice printer_device(const std::string& port, std::string_view override_prefix);

// Asked when a write to a device fails: true retries the write, false fails it.
using CriticalErrorHandler = std::function<bool()>;

// Installs the process's handler of device errors (an empty function removes it).
void set_critical_error_handler(CriticalErrorHandler handler);

class PrinterStream {
public:
    PrinterStream() = default;
    ~PrinterStream();
    PrinterStream(const PrinterStream&) = delete;
    PrinterStream& operator=(const PrinterStream&) = delete;

    // Opens the port's device (see printer_device) for writing; a file is appended to. False
    // when it cannot be opened, as when the port's device does not exist.
    bool open(const std::string& port, std::string_view override_prefix);
    bool open(const PrinterDevice& device);
    bool is_open() const { return fd_ >= 0; }
    // Writes text, '\n' as CR LF, into a buffer that goes to the device when it is full (and
    // on flush). When a write to the device fails, the installed handler decides: retry, which
    // writes the part of the buffer not yet written again, or fail, which drops the buffer;
    // without a handler the write fails. False when the device write made by this call failed.
    bool write(std::string_view text);
    // Puts bytes in the buffer as they are ('\n' stays '\n'), without sending anything: for a
    // writer that makes its own line ends and sends the buffer (flush) once it is full.
    void put_raw(std::string_view bytes) { buf_.append(bytes); }
    // Whether the buffer holds as much as write() sends at once.
    bool full() const { return buf_.size() >= send_size_; }
    // Whether it holds several times that: a writer that sends at points of its own choosing
    // sends before then.
    bool overfull() const { return buf_.size() >= 4 * send_size_; }
    // Sends what is buffered to the device, under the same handling; false when it failed.
    bool flush();
    // Sends what is still buffered (its failure goes to the handler then installed, as any
    // write's) and closes; the close's own result is not needed, since every write to the
    // device was checked as it was made.
    void close();

private:
    // What a print gathers before it goes to the device: a few pages of text at first, so
    // that the printer soon has its first page; then twice as much with every send, up to a
    // size that a long print goes out in with few writes.
    static constexpr std::size_t kFirstSend = std::size_t{32} << 10;
    static constexpr std::size_t kMostSend = std::size_t{256} << 10;

    bool write_bytes(std::string_view bytes);

    int fd_ = -1;
    std::string buf_;
    std::size_t send_size_ = kFirstSend;
};

} // namespace tarv::platform
