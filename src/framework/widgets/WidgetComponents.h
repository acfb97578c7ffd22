#pragma once
// The widgets by the names templates use, and the menu scene's two UI roots.

namespace engine {
class Scene;
}

namespace yondo::ui {

// Registers every widget component for templates; once per process is enough,
// later calls do nothing.
void RegisterWidgetComponents();

// The roots of the menu scene: "ModMenu" (boards and dialogs), "ModTip" above it
// (tips, the fade cover, the waiting indicator, flying coins) and the
// "AudioManager" with its channels. The last two come from the templates
// "Widgets/ModTip" and "Widgets/AudioManager".
void CreateMenuRoots(engine::Scene& scene);

}  // namespace yondo::ui
