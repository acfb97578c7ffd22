#include "app/OpenScreens.h"

#include <string_view>

#include "engine/core/Log.h"
#include "framework/widgets/ModMenu.h"

namespace game {

namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

void OpenScreens(const std::vector<std::string>& paths) {
    engine::Ref<yondo::ui::ModMenu> menu = yondo::ui::ModMenu::Ins();
    if (!menu) {
        engine::Log::Error("app", "--open: the menu's UI root is missing");
        return;
    }
    for (const std::string& path : paths) {
        engine::Log::Info("app", "--open " + path);
        if (path == "UI/GuideBoard" || path == "UI/WaitingDialog" || path == "UI/TolmoPass" ||
            path.rfind("UI/AlphaB", 0) == 0) {
            menu->Overlay(std::vector<std::string>{path});
        } else if (EndsWith(path, "Board") || path == "UI/ShopDialog") {
            menu->Cover(std::vector<std::string>{path});
        } else if (path == "UI/QRCodeDialog") {
            menu->Overlay(std::vector<std::string>{"UI/AlphaBg", path});
        } else {
            menu->Overlay(std::vector<std::string>{"UI/AlphaBGBlock", path});
        }
    }
}

}  // namespace game
