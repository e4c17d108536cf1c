#pragma once
// catexport run in the test's own process, with its messages caught.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catexport/catexport.hpp"

namespace tarv::test {

struct ExportRun {
    int status = -1;
    std::string data;     // what went to the data stream (CSV or JSON Lines without -o)
    std::string messages; // what went to the message stream
};

// Runs catexport with the standard template built beside the programs (unless -t is given).
inline ExportRun run_catexport(std::vector<std::string> args, bool standard_template = true) {
    if (standard_template)
        args.insert(args.begin(), {"-t", std::string(TARV_BIN_DIR) + "/TARVSTD.TPL"});
    ExportRun result;
    char* data = nullptr;
    char* messages = nullptr;
    std::size_t data_size = 0;
    std::size_t messages_size = 0;
    std::FILE* data_stream = open_memstream(&data, &data_size);
    std::FILE* message_stream = open_memstream(&messages, &messages_size);
    result.status = catexport::run(args, data_stream, message_stream);
    std::fclose(data_stream);
    std::fclose(message_stream);
    result.data.assign(data, data_size);
    result.messages.assign(messages, messages_size);
    std::free(data);
    std::free(messages);
    return result;
}

} // namespace tarv::test
