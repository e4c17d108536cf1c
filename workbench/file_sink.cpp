/*
 * Collects writes in a 64 KiB buffer before passing them to the file. A chunk at least as large as
 * the buffer goes straight to the file after the buffer is flushed, so bytes keep their order.
 */
#include "workbench/file_sink.hpp"

namespace tarv::workbench {

bool FileSink::flush() {
    const bool ok = buffer_.empty() || file_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
}

bool FileSink::write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > kBufferSize && !flush())
        return false;
    if (bytes.size() >= kBufferSize)
        return file_.write(bytes.data(), bytes.size());
    buffer_.append(bytes);
    return true;
}

bool FileSink::finish() {
    const bool flushed = flush();
    // The file is closed even after a failed flush; the result is true only if both steps
    // succeeded.
    return file_.close_checked() && flushed;
}

} // namespace tarv::workbench
