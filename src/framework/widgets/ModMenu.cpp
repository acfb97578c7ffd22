/*
 * Opens a board or a dialog by template path on the live ModMenu; both calls go through LiveRoot,
 * which logs a missing root so that they can return a null group.
 */
#include "framework/widgets/ModMenu.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace yondo::ui {

namespace {

engine::Ref<ModMenu> LiveRoot(std::string_view path) {
    engine::Ref<ModMenu> menu = ModMenu::Ins();
    if (!menu) engine::Log::Error("ui", std::string(path) + ": the menu's UI root is missing");
    return menu;
}

}  // namespace

UIGroupPtr ModMenu::CoverBoard(std::string_view path, const UIArgs& args) {
    engine::Ref<ModMenu> menu = LiveRoot(path);
    if (!menu) return {};
    return menu->Cover(std::vector<std::string>{std::string(path)}, false, args);
}

UIGroupPtr ModMenu::OverlayDialog(std::string_view path, const UIArgs& args) {
    engine::Ref<ModMenu> menu = LiveRoot(path);
    if (!menu) return {};
    // One Overlay call takes both templates, so backdrop and dialog form one group.
    return menu->Overlay(std::vector<std::string>{"UI/AlphaBGBlock", std::string(path)}, args);
}

}  // namespace yondo::ui
