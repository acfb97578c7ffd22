#pragma once

// One raw event from a back end. Pointer positions are canvas points
// (720x1280 reference pixels, origin bottom-left, y up).

#include <string>

#include "engine/render/Vec2.h"

namespace engine {

// Keys the game reacts to. Back is the system back key (Escape on desktop).
enum class Key { None = 0, Back, Enter, Space, Backspace, Tab, Left, Right, Up, Down };

enum class InputEventType {
    PointerDown,
    PointerUp,
    PointerMove,
    KeyDown,
    KeyUp,
    TextInput,    // typed text (UTF-8) for input fields
    FocusLost,    // the application goes to the background
    FocusGained,  // and comes back
    Quit,         // the window was closed
    Scroll,       // mouse wheel: scrollDelta in canvas pixels, y up
};

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    Vec2 position;
    int pointerId = 0;
    Key key = Key::None;
    std::string text;
    Vec2 scrollDelta;  // Scroll only

    static InputEvent Pointer(InputEventType type, Vec2 position, int pointerId = 0) {
        InputEvent e;
        e.type = type;
        e.position = position;
        e.pointerId = pointerId;
        return e;
    }
    static InputEvent Wheel(Vec2 position, Vec2 delta) {
        InputEvent e;
        e.type = InputEventType::Scroll;
        e.position = position;
        e.scrollDelta = delta;
        return e;
    }
    static InputEvent KeyEvent(InputEventType type, Key key) {
        InputEvent e;
        e.type = type;
        e.key = key;
        return e;
    }
};

}  // namespace engine
