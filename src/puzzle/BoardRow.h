#pragma once
// BoardRow: one row container of the board. It lines its active children up
// side by side, centred on itself; the board's bottles are attached to rows in
// order and the row does the spacing.

#include "engine/scene/Component.h"

namespace game {

class BoardRow : public engine::Component {
public:
    float spacing = 1.3f;  // world units between neighbouring children's centres

    // Places the children now (also done every frame, after the updates).
    void Layout();

protected:
    void LateUpdate() override { Layout(); }
};

}  // namespace game
