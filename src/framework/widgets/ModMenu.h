#pragma once
// The game's two UI roots. ModMenu holds every board and dialog on its stack;
// ModTip draws above it and carries the short tips, the waiting indicator, the
// fade cover and the flying coins, which are spawned on it outside its stack.

#include "framework/ui_stack/UIMod.h"

namespace yondo::ui {

class ModMenu : public UIMod<ModMenu> {};

class ModTip : public UIMod<ModTip> {};

}  // namespace yondo::ui
