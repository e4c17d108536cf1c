#pragma once
// The key used when none is given: from position 1 over the length of the file's shortest
// record, line end included, ascending.

#include <string>
#include <string_view>

#include "recseq/outcome.hpp"
#include "recseq/sort_key.hpp"

namespace tarv::recseq {

// Reads the file `name`; `shown_name` is the name its messages give. An empty file gives a key
// as long as a slot.
Result<SortKey> default_key(const std::string& name, std::string_view shown_name, int slot_size);

} // namespace tarv::recseq
