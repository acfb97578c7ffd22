/*
 * Takes each requested path in order, splits off its "#N" numbers and picks by name how the screen
 * goes onto the menu's UI stack. The menu root must exist already, or nothing is opened; a path
 * with a bad argument is logged and skipped while the rest go on.
 */
#include "app/OpenScreens.h"

#include <charconv>
#include <string_view>

#include "engine/core/Log.h"
#include "framework/widgets/ModMenu.h"
#include "screens/MainBoard.h"

namespace game {

namespace {

// The size test comes first because the subtraction would wrap for a shorter `s` and substr would
// throw.
bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// "UI/ShopDialog#2" is the screen with the argument 2; each "#N" adds a whole number.
// False when an argument is not one.
bool SplitArgs(std::string& path, yondo::ui::UIArgs& args) {
    const size_t hash = path.find('#');
    if (hash == std::string::npos) return true;
    std::string_view rest = std::string_view(path).substr(hash + 1);
    for (;;) {
        const size_t next = rest.find('#');
        const std::string_view item = rest.substr(0, next);
        int value = 0;
        auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (item.empty() || ec != std::errc() || end != item.data() + item.size()) return false;
        args.emplace_back(value);
        if (next == std::string_view::npos) break;
        rest = rest.substr(next + 1);
    }
    // Cut only now, since the views above point into `path`; on failure the caller can still log
    // it whole. "UI/ShopDialog#2#5" ends as "UI/ShopDialog" with 2 and 5.
    path.resize(hash);
    return true;
}

}  // namespace

void OpenScreens(const std::vector<std::string>& paths) {
    engine::Ref<yondo::ui::ModMenu> menu = yondo::ui::ModMenu::Ins();
    if (!menu) {
        engine::Log::Error("app", "--open: the menu's UI root is missing");
        return;
    }
    for (std::string path : paths) {
        engine::Log::Info("app", "--open " + path);
        yondo::ui::UIArgs args;
        if (!SplitArgs(path, args)) {
            engine::Log::Error("app",
                               "--open " + path + ": arguments after # must be whole numbers");
            continue;
        }
        if (path == MainBoard::kTemplate) {
            // Kept as the home of every "home" button, as start-up keeps it.
            MainBoard::Show();
        } else if (path == "UI/GuideBoard" || path == "UI/WaitingDialog" ||
                   path == "UI/TolmoPass" || path.rfind("UI/AlphaB", 0) == 0) {
            // Tested before the "Board" ending, which would otherwise make UI/GuideBoard cover.
            menu->Overlay(std::vector<std::string>{path}, args);
        } else if (EndsWith(path, "Board") || path == "UI/ShopDialog") {
            menu->Cover(std::vector<std::string>{path}, false, args);
        } else if (path == "UI/QRCodeDialog") {
            menu->Overlay(std::vector<std::string>{"UI/AlphaBg", path}, args);
        } else {
            // Any name not matched above lands here and is treated as a dialog.
            menu->Overlay(std::vector<std::string>{"UI/AlphaBGBlock", path}, args);
        }
    }
}

}  // namespace game
