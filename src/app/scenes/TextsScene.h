#pragma once

// The developer scene "texts" (`tubesort --scene texts --lang zht`): a dialog whose
// labels take their texts from the dictionaries through TextHelper, and tips that
// code formats with T, in the language the start-up rule (or --lang) picks. For
// looking at the three languages side by side after changing texts or fonts.

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {

void RegisterTextsScene(engine::Engine& engine);
void BuildTexts(engine::Scene& scene);

}  // namespace game
