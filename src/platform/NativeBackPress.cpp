/*
 * Polls the back key on each component update and forwards its release to NativeModule's Quit.
 */
#include "platform/NativeBackPress.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "platform/NativeModule.h"

namespace game {

void NativeBackPress::Update() {
    if (GetEngine().GetInput().GetKeyUp(engine::Key::Back)) native_->Quit();
}

}  // namespace game
