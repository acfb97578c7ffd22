#pragma once
// The start-up entry of the "Menu" scene: chooses the language and loads the text
// dictionaries, creates the client host and starts it. The menu's UI root takes this
// over once the menu screens exist (loading overlay, update service, main menu).

#include <functional>

#include "client/Client.h"
#include "engine/scene/Component.h"

namespace engine {
class Engine;
}

namespace game {

class StartupEntry : public engine::Component {
public:
    // Registers the "Menu" scene: an object "Menu" carrying this entry, which makes
    // the host with `modules` when there is none.
    static void RegisterMenuScene(engine::Engine& engine, ModuleTable modules);
    // What opens once start-up is done, whatever it reported. The app sets it; until
    // the main menu exists it goes straight to the board. Nothing opens when unset.
    static void SetOnStarted(std::function<void(engine::Engine&)> open);

protected:
    void Start() override;

private:
    ModuleTable modules_;
};

}  // namespace game
