#pragma once
// Opens screens by path on the menu's UI stack the way the game does: boards
// with Cover, dialogs with Overlay over their backdrop, the few screens that
// stand alone with Overlay by themselves. For --open, to look at any screen;
// "UI/ShopDialog#2" passes the screen the whole number 2 (each "#N" one more).

#include <string>
#include <vector>

namespace game {

void OpenScreens(const std::vector<std::string>& paths);

}  // namespace game
