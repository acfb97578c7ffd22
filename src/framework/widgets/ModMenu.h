#pragma once
// The game's two UI roots. ModMenu holds every board and dialog on its stack;
// ModTip draws above it and carries the short tips, the waiting indicator, the
// fade cover and the flying coins, which are spawned on it outside its stack.
//
//   MainBoardUIGroup = ModMenu::CoverBoard(kTemplate);          // a board
//   ModMenu::OverlayDialog(kTemplate, UIArgs{price, id});       // a dialog

#include <string_view>

#include "framework/ui_stack/UIMod.h"

namespace yondo::ui {

class ModMenu : public UIMod<ModMenu> {
public:
    // Opens the board `path` over the whole screen (Cover) on the live menu root.
    // Without one, logs an error and gives null.
    static UIGroupPtr CoverBoard(std::string_view path, const UIArgs& args = {});
    // Opens the dialog `path` over its dimming backdrop "UI/AlphaBGBlock"
    // (Overlay), with the same rule.
    static UIGroupPtr OverlayDialog(std::string_view path, const UIArgs& args = {});
};

class ModTip : public UIMod<ModTip> {};

}  // namespace yondo::ui
