#pragma once
#include <string>

namespace tarv::recseq {

// The usage text, every line with its line end.
std::string usage_text();

} // namespace tarv::recseq
