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

int wait_key(Screen& screen) {
    return key_code(wait_key_value(screen));
}

Key key_waiting(Screen& screen) {
    const Event event = screen.poll_event();
    if (event.type == Event::Type::None || event.type == Event::Type::Resize)
        return key::None;
    return key_of(event);
}

int key_if_waiting(Screen& screen) {
    const Key k = key_waiting(screen);
    return k == key::None ? 0 : key_code(k);
}

} // namespace tarv::kit
