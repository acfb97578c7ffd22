/*
 * Keeps the screens of a UI root as pages of groups and tells them as they open, close, pause and
 * resume. Opening pauses what is on top, builds a group through the pool, puts it on Pages and
 * sends the show calls last; closing takes the group off Pages before its screens hear of it.
 * Callbacks may call back into the stack, so whole pages are walked through a copy.
 */
#include "framework/ui_stack/UIStack.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace yondo::ui {

using engine::Canvas;
using engine::GameObject;
using engine::Ref;

// [SECTION] UIGroup

UIGroup::UIGroup(UIStack& stack, const std::vector<engine::TemplateRef>& templates) : Stack(stack) {
    if (stack.CreateGroupObject) {
        container = stack.GetScene().Create("Group", Ref<GameObject>(stack.GetGameObject()));
        Ref<engine::RectTransform> rt = container->AddComponent<engine::RectTransform>();
        rt->Stretch();
    }
    for (const engine::TemplateRef& t : templates)
        Items.push_back(stack.TemplateToUIItem(t, container));
    // The group is not on Pages yet and its screens have not been shown, so an override must work
    // from the reference, not from TopGroup().
    stack.OnUIGroupCreated(*this);
}

template <class F>
void UIGroup::Each(F&& tell) const {
    // Handles are checked as the walk reaches them, because a callback may destroy its own screen
    // or one still to be told.
    for (const UIItem& item : Items) {
        if (!item.Instance) continue;
        for (const Ref<IUIStackBehaviour>& b : item.UiStackBehaviours) {
            if (b) tell(*b);
        }
    }
}

void UIGroup::NotifyShow(const UIArgs& args) const {
    Each([&args](IUIStackBehaviour& b) {
        b.OnUIShow(args);
        // A show that closed the screen again leaves no one to take the arguments.
        if (engine::Ref<IUIStackBehaviour>(&b)) b.OnUIShowArgs(args);
    });
}

void UIGroup::NotifyClose() const {
    Each([](IUIStackBehaviour& b) { b.OnUIClose(); });
}

void UIGroup::NotifyPause(bool cover) const {
    Each([cover](IUIStackBehaviour& b) { b.OnUIPause(cover); });
}

void UIGroup::NotifyResume(bool fromCover) const {
    Each([fromCover](IUIStackBehaviour& b) { b.OnUIResume(fromCover); });
}

void UIGroup::SetActive(bool active) const {
    for (const UIItem& item : Items) {
        if (item.Instance) item.Instance->SetActive(active);
    }
}

bool UIGroup::Contains(const GameObject& object) const {
    for (const UIItem& item : Items) {
        if (item.Instance && object.IsChildOf(*item.Instance)) return true;
    }
    return false;
}

// [SECTION] UIStack

void UIStack::Awake() {
    ThisCanvas = GetComponent<Canvas>();
}

bool UIStack::AllPresent(const std::vector<engine::TemplateRef>& templates) {
    for (const engine::TemplateRef& t : templates) {
        if (!t) {
            engine::Log::Error("ui", "a screen to open has no template; nothing opened");
            return false;
        }
    }
    return true;
}

UIGroupPtr UIStack::Overlay(const std::vector<engine::TemplateRef>& templates, const UIArgs& args) {
    if (!AllPresent(templates)) return nullptr;
    if (Pages.empty()) Pages.emplace_back();
    if (UIGroupPtr top = TopGroup()) top->NotifyPause(false);
    auto group = std::make_shared<UIGroup>(*this, templates);
    // On the stack and ordered before OnUIShow, so a handler that calls Back closes this very
    // group.
    Pages.back().push_back(group);
    UpdateCanvasOrder();
    group->NotifyShow(args);
    return group;
}

UIGroupPtr UIStack::Cover(const std::vector<engine::TemplateRef>& templates, bool destroyBefore,
                          const UIArgs& args) {
    if (!AllPresent(templates)) return nullptr;
    if (!Pages.empty()) {
        const UIPage page = Pages.back();  // a callback may open or close screens
        // The whole page is told while still active; hiding starts when the last group has heard.
        for (const UIGroupPtr& g : page) g->NotifyPause(true);
        for (const UIGroupPtr& g : page) g->SetActive(false);
    }
    Pages.emplace_back();
    auto group = std::make_shared<UIGroup>(*this, templates);
    Pages.back().push_back(group);
    UpdateCanvasOrder();
    group->NotifyShow(args);
    return group;
}

bool UIStack::CloseTopGroup(bool destroy) {
    UIPage& page = Pages.back();
    UIGroupPtr group = page.back();
    // The local pointer keeps the group alive after it leaves the page. Popping first means an
    // OnUIClose handler already sees the next group as TopGroup().
    page.pop_back();
    const bool emptied = page.empty();
    if (emptied) Pages.pop_back();
    group->NotifyClose();
    // Must come before the container goes: a parked instance moves out of it here and would
    // otherwise be destroyed with it.
    for (const UIItem& item : group->Items) Despawn(item.Instance, destroy);
    if (group->container) GetScene().Destroy(group->container);
    return emptied;
}

void UIStack::Back(bool destroy) {
    if (Pages.empty()) {
        engine::Log::Error("ui", "没有任何界面可以回退");
        return;
    }
    if (CloseTopGroup(destroy)) {
        if (Pages.empty()) return;
        const UIPage page = Pages.back();
        // Activated first, so resume handlers find the whole page up and UpdateCanvasOrder, which
        // skips inactive screens, counts them.
        for (const UIGroupPtr& g : page) g->SetActive(true);
        for (const UIGroupPtr& g : page) g->NotifyResume(true);
    } else if (UIGroupPtr top = TopGroup()) {
        top->NotifyResume(false);
    }
    UpdateCanvasOrder();
}

// Uncovers just the page it ends on; pages passed on the way close without a resume. With A and B
// on page 1 and C on page 2, BackTo(A) closes C (uncovered), then B (insidePage). A then hears
// OnUIResume(true) and OnUIResume(false), matching its pauses from the cover and from the overlay
// of B.
void UIStack::BackTo(const UIGroupPtr& group, bool destroy) {
    if (Pages.empty()) {
        engine::Log::Error("ui", "fail");
        return;
    }
    bool uncovered = false;
    bool insidePage = false;
    while (!Pages.empty() && TopGroup() != group) {
        if (CloseTopGroup(destroy)) {
            if (Pages.empty()) return;
            uncovered = true;
            // Reset when the page changes, as only an overlay closed on the final page leaves the
            // group owed an OnUIResume(false).
            insidePage = false;
        } else {
            insidePage = true;
        }
    }
    if (Pages.empty()) return;
    if (uncovered) {
        const UIPage page = Pages.back();
        for (const UIGroupPtr& g : page) g->SetActive(true);
        for (const UIGroupPtr& g : page) g->NotifyResume(true);
    }
    if (insidePage && group) group->NotifyResume(false);
    UpdateCanvasOrder();
}

UIItem UIStack::TemplateToUIItem(const engine::TemplateRef& tmpl, Ref<GameObject> parent) {
    UIItem item;
    item.Template = tmpl;
    item.Instance = Spawn(tmpl);
    if (!item.Instance) return item;
    if (parent) item.Instance->SetParent(parent, true);
    if (CreateCanvasPerObject) {
        item.InstanceCanvas = item.Instance->GetComponent<Canvas>();
        if (!item.InstanceCanvas) item.InstanceCanvas = item.Instance->AddComponent<Canvas>();
    }
    // Collected once: a stack behaviour added to the object later is not told.
    item.UiStackBehaviours = item.Instance->GetComponents<IUIStackBehaviour>();
    return item;
}

void UIStack::UpdateCanvasOrder() {
    if (!CreateCanvasPerObject || Pages.empty()) return;
    const int base = ThisCanvas ? ThisCanvas->GetSortOrder() : 0;
    int i = 0;
    for (const UIGroupPtr& g : Pages.back()) {
        for (const UIItem& item : g->Items) {
            if (!item.Instance || !item.Instance->IsActiveInHierarchy() || !item.InstanceCanvas)
                continue;
            item.InstanceCanvas->SetOverrideSorting(true);
            // i counts just the screens that get an order, so skipped ones leave no gap. With a
            // root order of 5 and an offset of 20, three screens get 5, 25 and 45.
            item.InstanceCanvas->SetSortOrder(base + CanvasSortOffset * i);
            ++i;
        }
    }
}

UIGroupPtr UIStack::TopGroup() const {
    if (Pages.empty() || Pages.back().empty()) return nullptr;
    return Pages.back().back();
}

}  // namespace yondo::ui
