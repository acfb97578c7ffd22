#pragma once

// The canvas UI's components, registered under the names templates use.

namespace engine {

// Registers the UI components under the names templates use: "RectTransform",
// "Canvas", "CanvasGroup", "Mask", "Image", "RawImage", "Text", "Button",
// "Toggle", "ToggleGroup", "Slider", "InputField", "HorizontalLayoutGroup",
// "VerticalLayoutGroup", "GridLayoutGroup", "ScrollList". Safe to call again.
void RegisterUiComponents();

}  // namespace engine
