#pragma once
// UIMod: the UI stack the game uses, with screens named by resource path.
//
//   auto group = ModMenu::Ins()->Cover({"UI/MainBoard"});
//   ModMenu::Ins()->Overlay({"UI/AlphaBGBlock", "UI/AddBottleDialog"});
//   ModMenu::Ins()->Back(true);                  // both close together
//   ModMenu::Ins()->BackTo(group, true);
//
// UIMod<> is the root class; UIMod<T> adds the static Ins() of a root of type
// T (class ModMenu : public UIMod<ModMenu>), live from its creation to its
// destruction.

#include <string>
#include <string_view>
#include <vector>

#include "framework/ui_stack/UIStack.h"

namespace yondo::ui {

template <class T = void>
class UIMod;

template <>
class UIMod<void> : public UIStack {
public:
    std::string Current;

    using UIStack::Cover;
    using UIStack::Overlay;
    UIGroupPtr Overlay(const std::vector<std::string>& names, const UIArgs& args = {});
    UIGroupPtr Cover(const std::vector<std::string>& names, bool destroyBefore = false,
                     const UIArgs& args = {});
    // An instance outside the stack (tips on ModTip).
    engine::Ref<engine::GameObject> Spawn(std::string_view name);
    using UIPool::Spawn;

    // The screen template in the current language, or null (logged).
    static engine::TemplateRef GetTemplate(std::string_view name);

private:
    static std::vector<engine::TemplateRef> Templates(const std::vector<std::string>& names);
};

template <class T>
class UIMod : public UIMod<void> {
public:
    static engine::Ref<T> Ins() { return engine::Ref<T>::FromId(ins_); }

protected:
    UIMod() { ins_ = GetId(); }

private:
    static inline engine::ObjectId ins_;
};

}  // namespace yondo::ui
