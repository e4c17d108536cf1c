/*
 * Pick lists hooked to form fields. file_pick_list finds the form's Path field by row and column,
 * lists that directory through kit::file_pick_list, and splits the picked full name back into the
 * Path field, the current field and the target. port_pick_list offers the fixed port names
 * starting on the current port and writes the choice into the port and the current field.
 */
#include "workbench/dialogs/file_pick.hpp"

#include <optional>
#include <string>

#include "common/text.hpp"
#include "kit/attributes.hpp"
#include "kit/file_pick_list.hpp"
#include "workbench/session/screen_services.hpp"

namespace tarv::workbench {

namespace {

constexpr int kPathFieldRow = 0;
constexpr int kPathFieldColumn = 7;
// The template window's labels are wider, so its Path field starts at column 11 instead of 7.
constexpr int kTemplatePathFieldColumn = 11;

kit::PickListLayout list_layout(kit::WindowLayout window) {
    kit::PickListLayout layout;
    layout.window = window;
    layout.bar_attr = kit::attribute::PickHighlight;
    layout.on_open = draw_shadow;
    return layout;
}

std::string directory_mask(std::string path, PickKind kind) {
    strip_trailing(path, ' ');
    while (!path.empty() && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path + (kind == PickKind::Templates ? "/*.TPL" : "/*.*");
}

} // namespace

void file_pick_list(Frame& frame, kit::Form& form, PickKind kind, FileSpec& target) {
    const std::optional<int> path_field = form.field_at(
        kPathFieldRow, kind == PickKind::Templates ? kTemplatePathFieldColumn : kPathFieldColumn);
    // With no field at that position, nothing is listed and the form is untouched.
    if (!path_field)
        return;
    const std::string mask = directory_mask(form.field_text(*path_field), kind);
    const kit::FilePickResult picked = kit::file_pick_list(
        frame.screen, mask,
        list_layout({8, 5, frame.rows - 1 - 3, frame.cols - 7, kit::border::Single,
                     kit::attribute::DialogBorder, kit::attribute::DialogText}));
    if (picked.status == kit::FilePickStatus::Escape)
        return;
    // A failed listing only shows the pop-up; the fields and the target keep their values.
    if (picked.status == kit::FilePickStatus::Failed) {
        error_popup(frame.screen, "Invalid path.");
        return;
    }
    target = FileSpec::from_full_name(picked.full_name);
    // The split falls after the last `\`, `/` or `:`, so `A:\X\CAT.DAT` puts `A:\X\` in Path and
    // `CAT.DAT` in the current field. A name with none of these goes whole into the current field
    // and empties Path.
    const std::size_t cut = target.full_name.find_last_of("\\/:");
    const std::size_t split = cut == std::string::npos ? 0 : cut + 1;
    form.set_field_text(form.current_field(), target.full_name.substr(split));
    form.set_field_text(*path_field, target.full_name.substr(0, split));
}

void port_pick_list(kit::Screen& screen, kit::Form& form, std::string& port) {
    const std::vector<std::string> ports(std::begin(kPorts), std::end(kPorts));
    int first = 0;
    // A port not in the list starts the pick list on its first entry.
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (ports[i] == port)
            first = static_cast<int>(i);
    }
    const kit::PickResult chosen =
        kit::pick_list(screen,
                       list_layout({8, 38, 14, 46, kit::border::Single,
                                    kit::attribute::DialogBorder, kit::attribute::DialogText}),
                       ports, first);
    // Without an index the list was left unpicked, and the port and the field stay as they were.
    if (!chosen.index)
        return;
    port = ports[*chosen.index];
    form.set_field_text(form.current_field(), port);
}

} // namespace tarv::workbench
