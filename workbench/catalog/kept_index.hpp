#pragma once
// A copy of the index kept while another program (the sorter) rewrites the index in place, so
// that the index can be put back as it was when that program fails or leaves it damaged. The
// copy is the work file, which no command holds meanwhile; it is removed on every way out,
// signals included.

#include <string>

#include "common/reporter.hpp"
#include "platform/binary_file.hpp"

namespace tarv::workbench {

class KeptIndex {
public:
    KeptIndex(std::string index_name, std::string copy_name);
    ~KeptIndex();
    KeptIndex(const KeptIndex&) = delete;
    KeptIndex& operator=(const KeptIndex&) = delete;

    // Makes the copy. False when it cannot be made (reported); the index is untouched.
    bool keep(Reporter& reporter);
    // Puts the copy in place of the index. False when that failed (reported).
    bool put_back(Reporter& reporter);

private:
    std::string index_;
    std::string copy_;
    bool held_ = false; // the copy may be on the disk
    platform::ScratchGuard guard_;
};

} // namespace tarv::workbench
