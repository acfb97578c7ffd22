#pragma once
// --simulate-advert: once start-up has ended and the first screen is up, the
// desktop device is asked for an advert through the bridge, as a screen asking
// for one would, so it can be looked at over the game (and its picture taken).
// The answers are logged.

#include <string>

namespace engine {
class Engine;
}

namespace game {

// `kind` is "video" (rewarded), "inter" (interstitial) or "banner".
void PlayAdvertOnceStarted(engine::Engine& engine, std::string kind);

}  // namespace game
