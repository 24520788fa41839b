#pragma once
// A movable text of a component or pin (designator, value, pin name, number).
#include <string>

struct TextAttribute {
    std::string content;
    float x = 0.f;  // offset from the component origin (or the pin point)
    float y = 0.f;
    float rotation = 0.f;
    float fontSize = 12.f;
    bool visible = true;
    bool moved = false;  // dragged by a person; not stored

    TextAttribute() = default;
    TextAttribute(std::string text, float offX, float offY) : content(std::move(text)), x(offX), y(offY) {}
};
