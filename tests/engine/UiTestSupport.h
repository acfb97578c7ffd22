#pragma once

// Small pieces shared by the UI tests: a headless driver with a canvas, and
// boxes placed by their centre, so a test reads as a sketch of the screen.

#include <string>

#include "engine/driver/Driver.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

using namespace engine;

// A pinned box of size (w, h) whose centre sits at (x, y) from its parent's
// centre, canvas pixels.
inline Ref<GameObject> Box(Scene& scene, Ref<GameObject> parent, const std::string& name, float x,
                           float y, float w, float h) {
    Ref<GameObject> o = scene.Create(name, parent);
    Ref<RectTransform> rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = {w, h};
    rt->SetAnchoredPosition({x, y});
    return o;
}

// The same with an image that takes taps.
inline Ref<GameObject> Panel(Scene& scene, Ref<GameObject> parent, const std::string& name, float x,
                             float y, float w, float h) {
    Ref<GameObject> o = Box(scene, parent, name, x, y, w, h);
    o->AddComponent<Image>();
    return o;
}

inline Ref<GameObject> MakeCanvas(Scene& scene, const std::string& name, int sortOrder = 0) {
    Ref<GameObject> o = scene.Create(name);
    o->AddComponent<Canvas>()->SetSortOrder(sortOrder);
    return o;
}

// The canvas centre: (360, 640).
inline Vec2 Centre() {
    return {360, 640};
}

}  // namespace uitest
