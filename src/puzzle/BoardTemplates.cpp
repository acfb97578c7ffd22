/*
 * Registers the board's component types under the names templates use, and builds fallback node
 * trees for the bottle, the ball and the win effect. LoadBoardTemplate asks the resources first
 * and adds a built-in tree only when nothing is found there. The trees refer to components by
 * plain strings, so "Bottle", "Ball", "AutoDespawn" and "TweenAnimation" must stay the same in
 * both places.
 */
#include "puzzle/BoardTemplates.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "puzzle/AutoDespawn.h"
#include "puzzle/Ball.h"
#include "puzzle/BoardRow.h"
#include "puzzle/Bottle.h"

namespace game {

using engine::PropertyValue;
using engine::TemplateNode;
using engine::Vec3;

namespace {

// Board geometry in world units (100 canvas pixels), from the tube picture:
// 120 x 440 px, slot centres 96 px apart, lift point a ball's height above the rim.
constexpr float SLOT_Y[4] = {-1.60f, -0.64f, 0.32f, 1.28f};
constexpr float LIFT_Y = 2.90f;
// The guide arrow rests here and dips to ARROW_DOWN_Y, a stroke of 0.3 units.
constexpr float ARROW_UP_Y = 3.90f;
constexpr float ARROW_DOWN_Y = 3.60f;

TemplateNode Marker(std::string name, float y) {
    TemplateNode node(std::move(name));
    node.position = Vec3{0, y, 0};
    return node;
}

PropertyValue Sprite(std::string sprite, int order, bool raycast = true) {
    PropertyValue p = PropertyValue::MakeMap();
    p.Set("sprite", std::move(sprite));
    p.Set("sortingOrder", order);
    // Written only to switch it off; otherwise the key is absent and the component's own default
    // holds.
    if (!raycast) p.Set("raycastTarget", false);
    return p;
}

}  // namespace

void RegisterBoardComponents() {
    // Bottle is registered first below, so its presence marks the whole set as done and repeated
    // calls return at once.
    if (engine::ComponentRegistry::IsRegistered("Bottle")) return;
    // The board's templates are files; make sure they can be read.
    yondo::JsonTemplateLoader::Register();
    engine::ComponentRegistry::Register<Bottle>("Bottle")
        .Field("BallOnClickPOS", &Bottle::BallOnClickPOS)
        .Field("BallPos1", &Bottle::BallPos1)
        .Field("BallPos2", &Bottle::BallPos2)
        .Field("BallPos3", &Bottle::BallPos3)
        .Field("BallPos4", &Bottle::BallPos4)
        .Field("ArrowLight", &Bottle::ArrowLight)
        .Field("downPos", &Bottle::downPos)
        .Field("upPos", &Bottle::upPos);
    engine::ComponentRegistry::Register<Ball>("Ball");
    engine::ComponentRegistry::Register<AutoDespawn>("AutoDespawn")
        .Field("destroyTime", &AutoDespawn::destroyTime);
    engine::ComponentRegistry::Register<BoardRow>("BoardRow").Field("spacing", &BoardRow::spacing);
    // This component is the engine's own and may already be registered elsewhere, so it gets a
    // separate check.
    if (!engine::ComponentRegistry::IsRegistered("TweenAnimation")) {
        engine::ComponentRegistry::Register<engine::TweenAnimation>("TweenAnimation");
    }
}

TemplateNode BuiltInBottle() {
    TemplateNode root("Bottle");
    root.AddComponent("SpriteRenderer", Sprite("UI/Style1_buret", 0));
    root.AddComponent("Bottle");
    // i = 0 gives BallPos1 at -1.60, the bottom slot, and i = 3 gives BallPos4 at 1.28. The
    // children bear the names of the fields registered for Bottle.
    for (int i = 0; i < 4; ++i) root.AddChild(Marker("BallPos" + std::to_string(i + 1), SLOT_Y[i]));
    root.AddChild(Marker("BallOnClickPOS", LIFT_Y));
    root.AddChild(Marker("downPos", ARROW_DOWN_Y));
    root.AddChild(Marker("upPos", ARROW_UP_Y));
    TemplateNode& arrow = root.AddChild(Marker("ArrowLight", ARROW_UP_Y));
    // Starts hidden; Bottle::ShowArrow switches it on.
    arrow.active = false;
    arrow.AddComponent("SpriteRenderer", Sprite("UI/Guide_Arrow", 3, false));
    return root;
}

TemplateNode BuiltInBall() {
    TemplateNode root("Ball");
    root.AddComponent("SpriteRenderer", Sprite("UI/Style1_Ball1", 1));
    root.AddComponent("Ball");
    return root;
}

TemplateNode BuiltInEffectGameWin() {
    TemplateNode root("Effect_GameWin");
    // The burst covers most of a tube.
    root.scale = Vec3{1.8f, 1.8f, 1};
    root.AddComponent("SpriteRenderer", Sprite("UI/Eff_Complete", 4, false));
    PropertyValue grow = PropertyValue::MakeMap();
    grow.Set("kind", "Scale");
    grow.Set("to", PropertyValue::MakeList({0.5f, 0.5f, 1.0f}));
    grow.Set("isFrom", true);
    grow.Set("duration", 0.35f);
    grow.Set("ease", "OutBack");
    root.AddComponent("TweenAnimation", grow);
    PropertyValue fade = PropertyValue::MakeMap();
    fade.Set("kind", "Fade");
    fade.Set("alpha", 0.0f);
    // The fade ends at 0.5 + 0.45 = 0.95 s, just inside the 1.0 s destroyTime below, so the burst
    // has faded out before the object is despawned.
    fade.Set("delay", 0.5f);
    fade.Set("duration", 0.45f);
    root.AddComponent("TweenAnimation", fade);
    PropertyValue despawn = PropertyValue::MakeMap();
    despawn.Set("destroyTime", 1.0f);
    root.AddComponent("AutoDespawn", despawn);
    return root;
}

engine::TemplateRef LoadBoardTemplate(engine::Resources& resources, std::string_view path) {
    if (engine::TemplateRef found = resources.LoadTemplate(path)) return found;
    if (path == "Prefabs/Bottle") {
        resources.AddTemplate(std::string(path), BuiltInBottle());
    } else if (path == "Prefabs/Ball") {
        resources.AddTemplate(std::string(path), BuiltInBall());
    } else if (path == "Effect_GameWin") {
        resources.AddTemplate(std::string(path), BuiltInEffectGameWin());
    } else {
        return nullptr;
    }
    engine::Log::Info("board", "using the built-in template \"" + std::string(path) + "\"");
    // Loads by path again, so the caller gets what the resources now hold rather than the local
    // tree.
    return resources.LoadTemplate(path);
}

}  // namespace game
