#pragma once
// catexport: every entry of one or more catalogs as a record of CSV, JSON Lines or an SQLite
// database, read as pullgen and the workbench read catalogs.

#include <cstdio>
#include <string>
#include <vector>

namespace tarv::catexport {

// Runs the program on its arguments (without the program name): CSV and JSON Lines without -o go
// to `data`, messages to `messages`. The exit status.
int run(const std::vector<std::string>& args, std::FILE* data, std::FILE* messages);

} // namespace tarv::catexport
