/*
 * Reduces screen events to key values: a click counts as Enter and the end of input as Esc, while
 * key_waiting gives key::None for no event or a resize.
 */
#include "kit/key_input.hpp"

namespace tarv::kit {
namespace {

Key key_of(const Event& event) {
    if (event.type == Event::Type::Click)
        return key::Enter;
    if (event.key == key::EndOfInput)
        return key::Esc;
    return event.key;
}

} // namespace

Key wait_key_value(Screen& screen) {
    return key_of(screen.next_event());
}

Key key_waiting(Screen& screen) {
    const Event event = screen.poll_event();
    if (event.type == Event::Type::None || event.type == Event::Type::Resize)
        return key::None;
    return key_of(event);
}

} // namespace tarv::kit
