#pragma once
// The board's object templates: "Prefabs/Bottle", "Prefabs/Ball" and the
// completion effect "Effect_GameWin". The data files under assets/ are the
// source; the same trees are built here too, so a resource folder without
// them (a tool's, a test's) still gets a working board.

#include <string_view>

#include "engine/resources/TemplateNode.h"

namespace engine {
class Resources;
}

namespace game {

// Registers the board's components with the template registry and the JSON
// template loader (once).
void RegisterBoardComponents();

// The template at `path` from the resources, else the built-in one of that
// path (added to the resources so the next load finds it), else null.
engine::TemplateRef LoadBoardTemplate(engine::Resources& resources, std::string_view path);

// The built-in trees, for the paths above.
engine::TemplateNode BuiltInBottle();
engine::TemplateNode BuiltInBall();
engine::TemplateNode BuiltInEffectGameWin();

}  // namespace game
