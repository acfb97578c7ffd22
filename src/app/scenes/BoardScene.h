#pragma once
// Developer scene "board": the puzzle board on its own, under a board transform
// with three row containers as the play screen will have, on the first
// wallpaper. It starts the client host for the level catalogue and progress,
// then builds the current level; a won level leads to the next one. Playable
// with the mouse in the window and by taps on "Bottle_N" headlessly.
//
// Autoplay: a bot that plays levels first..last by tapping bottles along the
// solver's solution through the real controller, printing one line a level
// and quitting when done.

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

void RegisterBoardScene(engine::Engine& engine);

// Makes the next "board" scene play levels first..last by itself.
void SetBoardAutoplay(int first, int last);
// The same bot in the game itself: from the main menu of `scene` (once start-up
// shows it) by its play button, on through the win screen's next button, home
// after the last level.
void StartMenuAutoplay(engine::Scene& scene, int first, int last);
// After an autoplay run: 0 when every level was won, 1 otherwise (also 1 when
// the run ended before the last level), 2 when the range went past the last
// level (refused before any was played, with a message on stderr).
int BoardAutoplayExitCode();

}  // namespace game
