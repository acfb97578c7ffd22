/*
 * Fills the component registry with the canvas UI's classes, so that templates can create them by
 * name. A name that is already taken is skipped, which means a game's replacement has to be
 * registered before RegisterUiComponents runs.
 */
#include "engine/ui/UiComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

namespace {

// The test before registering is also what makes a second call of RegisterUiComponents harmless:
// by then the names are found and nothing is registered again.
template <class T>
void Add(const char* name) {
    // A game may have replaced a name with its own component; leave it be.
    if (!ComponentRegistry::IsRegistered(name)) ComponentRegistry::Register<T>(name);
}

}  // namespace

void RegisterUiComponents() {
    Add<RectTransform>("RectTransform");
    Add<Canvas>("Canvas");
    Add<CanvasGroup>("CanvasGroup");
    Add<Mask>("Mask");
    Add<Image>("Image");
    Add<RawImage>("RawImage");
    Add<Text>("Text");
    Add<Button>("Button");
    Add<Toggle>("Toggle");
    Add<ToggleGroup>("ToggleGroup");
    Add<Slider>("Slider");
    Add<InputField>("InputField");
    Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    Add<VerticalLayoutGroup>("VerticalLayoutGroup");
    Add<GridLayoutGroup>("GridLayoutGroup");
    Add<ScrollList>("ScrollList");
}

}  // namespace engine
