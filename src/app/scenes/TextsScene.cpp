/*
 * Shows dictionary texts in the places and sizes they have to fit, so that a language can be
 * judged at a glance. BuildTexts starts the language choice first and then fills a dialog, a card
 * of tips and a line naming the language. Text arrives in two ways: Localized gives a TextHelper
 * the key, while the formatted lines are looked up with LocalizedUtil::T during the build and set
 * as finished strings. Place and Words supply the rectangle and the style for both.
 */
#include "app/scenes/TextsScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/localization/LString.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/LanguageEnum.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/localization/TextHelper.h"

namespace game {

using namespace engine;
using yondo::LocalizedUtil;
using yondo::LString;

namespace {

constexpr Color kInk = Color::FromBytes(0x2B, 0x3A, 0x67);
constexpr Color kTitle = Color::FromBytes(0xE8, 0x6A, 0x1E);

// An object placed from its parent's top-left corner, y downwards.
Ref<GameObject> Place(Scene& scene, Ref<GameObject> parent, const char* name, float x, float y,
                      float w, float h) {
    Ref<GameObject> o = scene.Create(name, parent);
    Ref<RectTransform> rt = o->AddComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->pivot = {0, 1};
    rt->sizeDelta = {w, h};
    // Distances are measured down from the top-left corner, but canvas y grows upwards, so y is
    // negated.
    rt->SetAnchoredPosition({x, -y});
    return o;
}

Ref<Text> Words(Ref<GameObject> o, float size, Color color, bool bold = false) {
    // The label is returned without text; the caller sets a string or, through Localized, a key.
    Ref<Text> t = o->AddComponent<Text>();
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetBold(bold);
    return t;
}

// A label whose text is the dictionary's for `key`, as a template's would be.
void Localized(Ref<GameObject> o, const char* key, float size, Color color, bool bold = false) {
    // The Text component goes on before the TextHelper, which is given only a key and no reference
    // to a label.
    Words(o, size, color, bold);
    o->AddComponent<yondo::TextHelper>()->SetKey(key);
}

void Button(Scene& scene, Ref<GameObject> parent, const char* name, float x, float y, float w,
            const char* sprite, const char* key) {
    // Only the look of a button: a sliced face and a caption, with no component added that reacts
    // to a click. Height is fixed at 92, so just the width varies with the caption's room.
    Ref<GameObject> button = Place(scene, parent, name, x, y, w, 92);
    Ref<Image> face = button->AddComponent<Image>();
    face->SetSpriteRef(sprite);
    face->SetType(ImageType::Sliced);
    Localized(Place(scene, button, "Text", 0, 0, w, 92), key, 32, Color::White(), true);
}

}  // namespace

void BuildTexts(Scene& scene) {
    // Has to come before anything below, because the T calls look their strings up immediately and
    // would otherwise run before a language is chosen.
    yondo::LanguageChoice::Start();
    Ref<GameObject> root = scene.Create("Texts");
    root->AddComponent<Canvas>();
    Ref<GameObject> wallpaper = Place(scene, root, "WallPaper", 0, 0, 720, 1280);
    wallpaper->AddComponent<RawImage>()->SetTexture("Style_WallPaper/Style1_WallPaper");

    // The result dialog's labels.
    Ref<GameObject> dialog = Place(scene, root, "Dialog", 60, 120, 600, 640);
    Ref<Image> panel = dialog->AddComponent<Image>();
    panel->SetSpriteRef("UI:Panel_Dialog");
    panel->SetType(ImageType::Sliced);
    Localized(Place(scene, dialog, "Title", 40, 40, 520, 80),
              LString::GameWinDialog_Content_Title_TitleText, 52, kTitle, true);
    Words(Place(scene, dialog, "Level", 40, 130, 520, 50), 34, kInk)
        ->SetText(LocalizedUtil::T(LString::GamePauseDialog_LevelInfo, 12));
    Localized(Place(scene, dialog, "Tips", 40, 190, 520, 70),
              LString::GameWinDialog_Content_BG_BOX_Tips, 28, kInk);
    Button(scene, dialog, "BtnNext", 110, 290, 380, "UI:Btn_Green",
           LString::GameWindIALOG_Content_Full_NextBtn_Text1);
    Button(scene, dialog, "BtnAds", 110, 400, 380, "UI:Btn_Orange",
           LString::GameWindIALOG_Content_Full_AdBtn_Text1);
    // The lower pair lines up with the wide buttons above: 110 + 180, a gap of 20, then 310 + 180
    // = 490, the same right edge as 110 + 380.
    Button(scene, dialog, "BtnRestart", 110, 510, 180, "UI:Btn_Blue",
           "GameWinDialog_Content_BtnRestart_Text");
    Button(scene, dialog, "BtnHome", 310, 510, 180, "UI:Btn_Purple",
           "GameWinDialog_Content_BtnHome_Text");

    // Tips as code formats them, and the tutorial's longest line.
    Ref<GameObject> tips = Place(scene, root, "Tips", 60, 800, 600, 420);
    Ref<Image> card = tips->AddComponent<Image>();
    card->SetSpriteRef("UI:Panel_Inner");
    card->SetType(ImageType::Sliced);
    // The numbers are sample arguments for the texts. The order matters, since the loop below
    // gives the entry at index 4 a taller box.
    const std::string lines[] = {
        LocalizedUtil::T(LString::UI_GAMEBOARD_CONTENT_PROP_REVOKE, 3),
        LocalizedUtil::T(LString::AddDiamondDialog_OnUiShow, 100),
        LocalizedUtil::T(LString::UI_ADDBOTTLEDIALOG_CONTENT_TIMESINFO, 5),
        LocalizedUtil::T("UI_GAMEBOARD_BOTTLE_FULL"),
        LocalizedUtil::T(LString::GUIDEBOARD_STARTGUIDEBALL),
    };
    float y = 24;
    for (const std::string& line : lines) {
        // Compares addresses to recognise the last entry, which works because the loop binds by
        // reference; a copied `line` would never match. The tall box of 110 lets the longest text
        // wrap. Tips start at 24, 94, 164, 234 and 304, and the last ends at 414 in a card 420
        // high.
        const float h = &line == &lines[4] ? 110 : 60;
        Words(Place(scene, tips, "Tip", 30, y, 540, h), 28, kInk)->SetText(line);
        y += h + 10;
    }
    // Sits at y 1230, just under the tips card that ends at 1220, and names the language the page
    // was built in.
    Words(Place(scene, root, "Language", 0, 1230, 720, 40), 22, kInk)
        ->SetText(std::string(yondo::LanguageName(yondo::Localization::GetLanguage())));
}

void RegisterTextsScene(Engine& engine) {
    engine.RegisterScene("texts", BuildTexts);
}

}  // namespace game
