/*
 * Reads the mask's one template setting, keeping the current value as default.
 */
#include "engine/ui/Mask.h"

#include "engine/resources/ComponentRegistry.h"

namespace engine {

void Mask::Configure(const ComponentConfig& config) {
    showMaskGraphic_ = config.GetBool("showMaskGraphic", showMaskGraphic_);
}

}  // namespace engine
