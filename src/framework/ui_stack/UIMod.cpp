/*
 * Opens screens by resource path: names become templates through LResources, and UIStack or UIPool
 * does the rest. A name that fails to load is logged and passed on as null.
 */
#include "framework/ui_stack/UIMod.h"

#include "engine/core/Log.h"
#include "framework/localization/LResources.h"

namespace yondo::ui {

engine::TemplateRef UIMod<void>::GetTemplate(std::string_view name) {
    engine::TemplateRef tmpl = LResources::LoadTemplate(name);
    if (!tmpl) engine::Log::Error("ui", "no screen template \"" + std::string(name) + "\"");
    return tmpl;
}

std::vector<engine::TemplateRef> UIMod<void>::Templates(const std::vector<std::string>& names) {
    std::vector<engine::TemplateRef> out;
    // A failed load keeps its place as null, so AllPresent sees it and Overlay or Cover opens
    // nothing rather than part of the list.
    for (const std::string& n : names) out.push_back(GetTemplate(n));
    return out;
}

UIGroupPtr UIMod<void>::Overlay(const std::vector<std::string>& names, const UIArgs& args) {
    return UIStack::Overlay(Templates(names), args);
}

UIGroupPtr UIMod<void>::Cover(const std::vector<std::string>& names, bool destroyBefore,
                              const UIArgs& args) {
    return UIStack::Cover(Templates(names), destroyBefore, args);
}

engine::Ref<engine::GameObject> UIMod<void>::Spawn(std::string_view name) {
    return UIPool::Spawn(GetTemplate(name));
}

}  // namespace yondo::ui
