#pragma once

// The "widgets" developer scene: the UI stack and its widgets at work.

namespace engine {
class Engine;
}

namespace game {

// "widgets": the UI stack and its widgets at work, for a look or a screenshot:
// a board with a dialog dropped in over it, a tip, coins flying into the counter
// and the waiting indicator, all on screen at once around 2.5 s (150 frames).
void RegisterWidgetsScene(engine::Engine& engine);

}  // namespace game
