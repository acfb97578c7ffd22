#pragma once
// Resources that differ per language (screens, the text dictionaries, pictures with
// words), loaded from the current language's folder: "UI/GameBoard" in zht is
// "zht/UI/GameBoard". There is no fallback to another language or to the bare path, so
// every such resource exists in each language folder (a test compares the folders).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/resources/TemplateNode.h"

namespace engine {
class GameObject;
}

namespace yondo {

class LResources {
public:
    static std::optional<std::string> LoadText(std::string_view path);
    static engine::TemplateRef LoadTemplate(std::string_view path);
    static engine::Ref<engine::GameObject> Instantiate(std::string_view path,
                                                       engine::Ref<engine::GameObject> parent = {});
    static bool Exists(std::string_view path);
    // Delivered on the next frame, as UResources does.
    static void LoadTextAsync(std::string_view path,
                              std::function<void(std::optional<std::string>)> onDone);
    static void LoadTemplateAsync(std::string_view path,
                                  std::function<void(engine::TemplateRef)> onDone);
    // The downloaded file registered for the language's path: always none.
    static std::optional<std::string> ReqFile(std::string_view path);
};

}  // namespace yondo
