#pragma once
// UIFadeIn: the screen comes in from black (0.5 s) when shown, unless
// onlyOnResume, and whenever it comes back from under a covering page.

#include "framework/ui_stack/UIBehaviour.h"
#include "framework/widgets/Black.h"

namespace yondo::ui {

class UIFadeIn : public UIBehaviour {
public:
    bool onlyOnResume = false;

    void OnUIShow(const UIArgs&) override {
        if (!onlyOnResume) Black::FadeIn(0.5f, nullptr);
    }
    void OnUIResume(bool fromCover) override {
        if (fromCover) Black::FadeIn(0.5f, nullptr);
    }
};

}  // namespace yondo::ui
