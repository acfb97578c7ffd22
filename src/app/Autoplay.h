#pragma once
// The bot behind --autoplay A-B: it plays levels A..B in the game itself, from the
// main menu by its play button, by tapping bottles along the solver's solution,
// and on through the win screen's next button (home after the last level). It
// prints one line a level and quits when done.

namespace engine {
class Scene;
}

namespace game {

// Starts the bot in `scene`, whose main menu start-up shows.
void StartAutoplay(engine::Scene& scene, int first, int last);
// After a run: 0 when every level was won, 1 otherwise (also 1 when the run ended
// before the last level), 2 when the range went past the last level (refused
// before any was played, with a message on stderr).
int AutoplayExitCode();

}  // namespace game
