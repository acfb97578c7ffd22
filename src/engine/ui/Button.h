#pragma once

// Button: a Selectable whose click runs onClick. Template properties are the
// Selectable's.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEvent& event) override;
    // Clicks as a tap would, if active and interactable.
    void Press();
};

}  // namespace engine
