/*
 * Loads the template settings that graphics share; the current values serve as fallbacks for
 * absent or unreadable ones.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/ColorProperty.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void Graphic::ConfigureGraphic(const ComponentConfig& config) {
    if (config.Has("color")) color_ = ReadColor(config.Get("color"), color_);
    raycastTarget_ = config.GetBool("raycastTarget", raycastTarget_);
}

}  // namespace engine
