#pragma once

// The developer scene "gallery" (`tubesort --scene gallery`): the game's art
// set and every canvas widget on one 720x1280 screen, to look at after
// changing either. Everything in it is built in code; nothing else uses it.

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

// Adds the scene "gallery" to the engine's scenes.
void RegisterGalleryScene(engine::Engine& engine);
// Builds the gallery into a scene (what loading the scene does).
void BuildGallery(engine::Scene& scene);

// How many items the gallery's scroll list holds.
inline constexpr int kGalleryListItems = 200;

}  // namespace game
