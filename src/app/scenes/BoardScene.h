#pragma once
// Developer scene "board": the puzzle board on its own, under a board transform
// with three row containers as the play screen will have, on the first
// wallpaper. It starts the client host for the level catalogue and progress,
// then builds the current level; a won level leads to the next one. Playable
// with the mouse in the window and by taps on "Bottle_N" headlessly.

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

void RegisterBoardScene(engine::Engine& engine);

}  // namespace game
