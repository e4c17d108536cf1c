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

int key_if_waiting(Screen& screen) {
    const Event event = screen.poll_event();
    if (event.type == Event::Type::None || event.type == Event::Type::Resize)
        return 0;
    return key_code(key_of(event));
}

} // namespace tarv::kit
