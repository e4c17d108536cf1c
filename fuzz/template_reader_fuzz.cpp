// The template reader on any bytes: it either fills the table or reports the error, and the
// stream it was given is closed either way.

#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarv;
    const std::string path = fuzz::scratch() / "INPUT.TPL";
    fuzz::write_file(path, fuzz::as_text(data, size));
    platform::TextReader in;
    fuzz::require(in.open(path), "input opened");
    TemplateTable table;
    fuzz::QuietReporter reporter;
    read_template(in, "INPUT.TPL", table, reporter);
    fuzz::require(!in.is_open(), "stream closed");
    return 0;
}
