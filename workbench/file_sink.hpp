#pragma once
// A new file written through a buffer, as the save writer's sink.

#include <string>
#include <string_view>

#include "platform/binary_file.hpp"
#include "workbench/save_writer.hpp"

namespace tarv::workbench {

class FileSink : public ByteSink {
public:
    // Creates or empties the file. False when it cannot be opened.
    bool open(const std::string& name) { return file_.open_write(name); }
    bool write(std::string_view bytes) override;
    // Writes what is buffered and closes; false when anything failed to reach the file.
    bool finish();
    platform::BinaryFile& file() { return file_; }

private:
    static constexpr std::size_t kBufferSize = 1 << 16;
    bool flush();

    platform::BinaryFile file_;
    std::string buffer_;
};

} // namespace tarv::workbench
