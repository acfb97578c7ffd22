/*
 * Passes each path through Localization::ConvertAssetPath and hands the result to the UResources
 * function of the same name, whose answer comes back unchanged; callers therefore give unconverted
 * paths.
 */
#include "framework/localization/LResources.h"

#include "framework/localization/Localization.h"
#include "framework/localization/UResources.h"

namespace yondo {

std::optional<std::string> LResources::LoadText(std::string_view path) {
    return UResources::LoadText(Localization::ConvertAssetPath(path));
}

engine::TemplateRef LResources::LoadTemplate(std::string_view path) {
    return UResources::LoadTemplate(Localization::ConvertAssetPath(path));
}

engine::Ref<engine::GameObject> LResources::Instantiate(std::string_view path,
                                                        engine::Ref<engine::GameObject> parent) {
    return UResources::Instantiate(Localization::ConvertAssetPath(path), parent);
}

bool LResources::Exists(std::string_view path) {
    // Answers for the converted path, not for the path as given.
    return UResources::Exists(Localization::ConvertAssetPath(path));
}

void LResources::LoadTextAsync(std::string_view path,
                               std::function<void(std::optional<std::string>)> onDone) {
    // The conversion runs during this call, not when the load finishes. A temporary it returns
    // dies with this statement, so work that outlasts the call needs its own copy.
    UResources::LoadTextAsync(Localization::ConvertAssetPath(path), std::move(onDone));
}

void LResources::LoadTemplateAsync(std::string_view path,
                                   std::function<void(engine::TemplateRef)> onDone) {
    UResources::LoadTemplateAsync(Localization::ConvertAssetPath(path), std::move(onDone));
}

std::optional<std::string> LResources::ReqFile(std::string_view path) {
    return UResources::ReqFile(Localization::ConvertAssetPath(path));
}

}  // namespace yondo
