#pragma once
// UIStack: a UI root with a stack of pages, each a stack of groups.
//
// A page is what fills the display; a group is what one call opened (usually a
// dimming backdrop and a dialog). Cover hides the whole page and starts a new
// one, Overlay adds a group on top of the page, Back closes the top group,
// BackTo closes groups until the given one is on top. Every screen hears of it
// through its IUIStackBehaviour components:
//
//   entered the stack      OnUIShow(args), then OnUIShowArgs(args)
//   left the stack         OnUIClose()
//   overlaid / no longer   OnUIPause(false) / OnUIResume(false)
//   covered / uncovered    OnUIPause(true)  / OnUIResume(true)
//
// With CreateCanvasPerObject every screen gets a canvas of its own, drawn
// CanvasSortOffset orders above the one opened before it on the page.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resources/TemplateNode.h"
#include "framework/ui_stack/UIBehaviour.h"
#include "framework/ui_stack/UIPool.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace yondo::ui {

class UIStack;

struct UIItem {
    engine::TemplateRef Template;
    engine::Ref<engine::GameObject> Instance;
    engine::Ref<engine::Canvas> InstanceCanvas;  // null when the root makes no canvases
    std::vector<engine::Ref<IUIStackBehaviour>> UiStackBehaviours;  // in component order
};

class UIGroup {
public:
    // Builds the group's screens on `stack` (see UIStack::TemplateToUIItem).
    UIGroup(UIStack& stack, const std::vector<engine::TemplateRef>& templates);

    engine::Ref<engine::GameObject> container;
    engine::Ref<UIStack> Stack;
    std::vector<UIItem> Items;

    // Each live item's behaviours, in order.
    void NotifyShow(const UIArgs& args) const;
    void NotifyClose() const;
    void NotifyPause(bool cover) const;
    void NotifyResume(bool fromCover) const;
    void SetActive(bool active) const;
    // Whether `object` is one of the group's instances or inside one.
    bool Contains(const engine::GameObject& object) const;

private:
    // Calls `tell` on each live behaviour of each live item, in order.
    template <class F>
    void Each(F&& tell) const;
};

using UIGroupPtr = std::shared_ptr<UIGroup>;
using UIPage = std::vector<UIGroupPtr>;  // first = bottom

class UIStack : public UIPool {
public:
    // Settings
    bool CreateGroupObject = true;
    bool CreateCanvasPerObject = true;
    int CanvasSortOffset = 20;

    engine::Ref<engine::Canvas> ThisCanvas;
    std::vector<UIPage> Pages;

    // The opened group, or null (logged) when a template is missing.
    UIGroupPtr Overlay(const std::vector<engine::TemplateRef>& templates, const UIArgs& args = {});
    // destroyBefore has no effect: the covered page always stays.
    UIGroupPtr Cover(const std::vector<engine::TemplateRef>& templates, bool destroyBefore = false,
                     const UIArgs& args = {});
    virtual void Back(bool destroy);
    // A group that is not on the stack closes everything.
    void BackTo(const UIGroupPtr& group, bool destroy);

    UIItem TemplateToUIItem(const engine::TemplateRef& tmpl,
                            engine::Ref<engine::GameObject> parent);
    void UpdateCanvasOrder();

    // The top group of the top page, or null.
    UIGroupPtr TopGroup() const;

protected:
    void Awake() override;
    // Called at the end of building every group.
    virtual void OnUIGroupCreated(UIGroup& group) {}

private:
    friend class UIGroup;
    // Closes the top group of the top page; true when that emptied the page.
    bool CloseTopGroup(bool destroy);
    static bool AllPresent(const std::vector<engine::TemplateRef>& templates);
};

}  // namespace yondo::ui
