#pragma once
// Resources that are the same in every language (atlases, board pieces, effects,
// sounds, the data document), loaded by their path as given. LResources is the same
// with the language folder in front.
//
// A path would first be looked up among downloaded replacements: the update folder's
// file named after the path with "/" written "_!_". The update service is disabled in
// this game, so nothing is ever registered there: files dropped into "Update/" are
// not resources, and every load is the packaged resource (or none, logged once by the
// engine's loader).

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

class UResources {
public:
    static std::optional<std::string> LoadText(std::string_view path);
    static engine::TemplateRef LoadTemplate(std::string_view path);
    // A new instance of the template at `path` under `parent`, or null.
    static engine::Ref<engine::GameObject> Instantiate(std::string_view path,
                                                       engine::Ref<engine::GameObject> parent = {});
    static bool Exists(std::string_view path);

    // The same loads delivered on the main loop's next frame. Requests for one path
    // made before it is loaded share that one load, each callback called once, in the
    // order asked. An engine that goes first drops them uncalled.
    static void LoadTextAsync(std::string_view path,
                              std::function<void(std::optional<std::string>)> onDone);
    static void LoadTemplateAsync(std::string_view path,
                                  std::function<void(engine::TemplateRef)> onDone);

    // The downloaded file registered for a path: always none, see above.
    static std::optional<std::string> ReqFile(std::string_view path);
    // The name a downloaded replacement of `path` would have: "UI_!_GameBoard".
    static std::string FileKey(std::string_view path);
};

}  // namespace yondo
