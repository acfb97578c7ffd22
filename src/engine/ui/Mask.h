#pragma once

// Mask: a rectangular clip. Children draw only inside its rectangle (the
// axis-aligned box of it on the canvas), and taps outside the rectangle never
// reach them. showMaskGraphic false hides the object's own graphic while it
// still clips (a bare viewport).
//
// Template properties: "showMaskGraphic".

#include "engine/scene/Component.h"

namespace engine {

class Mask : public Component {
public:
    bool IsShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

protected:
    void Configure(const ComponentConfig& config) override;

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine
