#pragma once
// How a dialog (a form, a prompt) was left.

namespace tarv::kit {

enum class DialogResult {
    Accepted, // Enter: the typed values stand
    Escaped,  // Esc, or the input ended: nothing the dialog edited has changed
};

} // namespace tarv::kit
