/*
 * Keeps the index in the work file while another program rewrites it: keep copies it there,
 * put_back copies it back, and until put_back succeeds the destructor or the guard removes the
 * copy.
 */
#include "workbench/catalog/kept_index.hpp"

#include "platform/file_ops.hpp"
#include "platform/name_resolver.hpp"
#include "workbench/catalog/file_copier.hpp"

namespace tarv::workbench {

KeptIndex::KeptIndex(std::string index_name, std::string copy_name)
    : index_(std::move(index_name)), copy_(std::move(copy_name)) {}

KeptIndex::~KeptIndex() {
    if (held_)
        platform::remove_file(copy_);
}

bool KeptIndex::keep(Reporter& reporter) {
    // Armed before the copy starts, so that a half-made copy is removed as well.
    guard_.arm(platform::resolve_name(copy_));
    held_ = true;
    return copy_succeeded(platform::copy_file_scratch(index_, copy_), index_, copy_, reporter);
}

bool KeptIndex::put_back(Reporter& reporter) {
    if (!put_in_place(copy_, index_, reporter))
        return false;
    held_ = false;
    guard_.dismiss();
    return true;
}

} // namespace tarv::workbench
