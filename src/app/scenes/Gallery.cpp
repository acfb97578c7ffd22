/*
 * Lays out a fixed page of the game's sprites and UI widgets in code. BuildGallery creates the
 * canvas and the wallpaper, then passes one Builder, the root object and a top y to a function per
 * section. The Builder turns paper-style coordinates into anchored rectangles and puts images,
 * labels and buttons on them. The sections share nothing but that Builder and the root, so their y
 * values alone keep them from overlapping. The level list differs from the rest: it gives a
 * ScrollList a cell template and a binder that dresses a cell for an index.
 */
#include "app/scenes/Gallery.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"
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

namespace game {

using namespace engine;

namespace {

// The gallery's palette: dark ink on light cards over the blue wallpaper.
constexpr Color kInk = Color::FromBytes(0x2B, 0x3A, 0x67);
constexpr Color kMuted = Color::FromBytes(0x6B, 0x7A, 0x99);
// The last byte is alpha: 0xE6 is 230 of 255, about 90% opaque, so a little of the wallpaper shows
// through a card.
constexpr Color kCard = Color::FromBytes(0xFF, 0xFF, 0xFF, 0xE6);
constexpr Color kHeading = Color::FromBytes(0x1E, 0x3C, 0x78);

// These counts also form sprite names, starting from 1, so they cannot be raised without matching
// art. Space is tight too: a seventh ball row would span y 260 to 300 in a card 268 high. The
// section heading spells its numbers out and has to be changed by hand.
constexpr int kBallStyles = 6;
constexpr int kBallColors = 12;
constexpr int kTubeStyles = 6;

// Builds UI objects placed from their parent's top-left corner, y downwards,
// which is how a layout is drawn on paper.
class Builder {
public:
    // Keeps a reference, not a copy, so the scene must outlive the Builder. BuildGallery's is a
    // local that ends with the build.
    explicit Builder(Scene& scene) : scene_(scene) {}

    Ref<GameObject> Box(Ref<GameObject> parent, const std::string& name, float x, float y, float w,
                        float h) {
        Ref<GameObject> o = scene_.Create(name, parent);
        Ref<RectTransform> rt = o->AddComponent<RectTransform>();
        // Anchors and pivot both sit at the top-left corner, so the position is the distance
        // between the two corners. Canvas y grows upwards, hence the minus sign: y = 86 is stored
        // as -86, and a negative y lifts the box above its parent's top edge.
        rt->SetAnchors({0, 1}, {0, 1});
        rt->pivot = {0, 1};
        rt->sizeDelta = {w, h};
        rt->SetAnchoredPosition({x, -y});
        return o;
    }
    Ref<GameObject> Fill(Ref<GameObject> parent, const std::string& name, float inset = 0) {
        Ref<GameObject> o = scene_.Create(name, parent);
        Ref<RectTransform> rt = o->AddComponent<RectTransform>();
        rt->Stretch();
        // On a stretched rectangle sizeDelta is added to the parent's size, so a margin has to be
        // negative and counted for both sides. An inset of 10 in a 680x182 parent leaves 660x162.
        rt->sizeDelta = {-2 * inset, -2 * inset};
        return o;
    }
    Ref<Image> Picture(Ref<GameObject> o, const std::string& sprite,
                       ImageType type = ImageType::Simple, Color color = Color::White()) {
        Ref<Image> image = o->AddComponent<Image>();
        // An empty name leaves the image without a sprite, as a plain area of its colour;
        // BuildList uses that for its clear drag surface.
        if (!sprite.empty()) image->SetSpriteRef(sprite);
        image->SetType(type);
        image->SetColor(color);
        // Only a simple image with a sprite keeps its proportions. A sliced one is meant to
        // stretch to its box, and a plain colour has no proportions to keep.
        image->SetPreserveAspect(type == ImageType::Simple && !sprite.empty());
        return image;
    }
    Ref<Text> Label(Ref<GameObject> o, const std::string& text, float size, Color color,
                    TextAnchor align = TextAnchor::MiddleCenter, bool bold = false) {
        Ref<Text> t = o->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetColor(color);
        t->SetAlignment(align);
        t->SetBold(bold);
        return t;
    }
    // A section heading on the wallpaper.
    void Heading(Ref<GameObject> parent, const std::string& text, float y) {
        // The box is 30 high and the sections put their card 32 below the heading's y, which
        // leaves a gap of 2.
        Label(Box(parent, "Heading", 28, y, 664, 30), text, 22, kHeading, TextAnchor::MiddleLeft,
              true);
    }
    // A white rounded card to put things on.
    Ref<GameObject> Card(Ref<GameObject> parent, const std::string& name, float x, float y, float w,
                         float h) {
        Ref<GameObject> o = Box(parent, name, x, y, w, h);
        // The card is only a backdrop, so it is taken out of pointer hits and cannot swallow a
        // click or drag.
        Picture(o, "UI:Panel_Inner", ImageType::Sliced, kCard)->SetRaycastTarget(false);
        return o;
    }
    Ref<Button> ButtonWith(Ref<GameObject> parent, const std::string& name, float x, float y,
                           float w, float h, const std::string& sprite, const std::string& text) {
        Ref<GameObject> o = Box(parent, name, x, y, w, h);
        Picture(o, sprite, ImageType::Sliced);
        Ref<Button> b = o->AddComponent<Button>();
        // The label stretches with the button instead of having a size of its own, so it still
        // fits after a layout group resizes the button, as happens in BuildButtons.
        Label(Fill(o, "Text"), text, 26, Color::White(), TextAnchor::MiddleCenter, true);
        return b;
    }

    Scene& GetScene() { return scene_; }

private:
    Scene& scene_;
};

void BuildBalls(Builder& ui, Ref<GameObject> root, float top) {
    ui.Heading(root, "Balls: 6 styles x 12 colours", top);
    Ref<GameObject> card = ui.Card(root, "Balls", 20, top + 32, 680, 268);
    for (int style = 1; style <= kBallStyles; ++style) {
        Ref<GameObject> row =
            ui.Box(card, "Style" + std::to_string(style), 14, 8 + (style - 1) * 42.0f, 652, 40);
        Ref<HorizontalLayoutGroup> layout = row->AddComponent<HorizontalLayoutGroup>();
        // Twelve balls of 40 with eleven gaps of 13 take 480 + 143 = 623 of the row's 652, and the
        // centre alignment shares out the rest.
        layout->spacing = 13;
        layout->childAlignment = TextAnchor::MiddleCenter;
        for (int color = 1; color <= kBallColors; ++color) {
            // The position is 0, 0 because the row's layout group places the balls; only the size
            // matters here.
            Ref<GameObject> ball = ui.Box(row, "Ball" + std::to_string(color), 0, 0, 40, 40);
            // The sprite name is put together from both counters, from "UI:Style1_Ball1" to
            // "UI:Style6_Ball12", 72 in all.
            ui.Picture(ball, "UI:Style" + std::to_string(style) + "_Ball" + std::to_string(color));
        }
    }
}

void BuildTubes(Builder& ui, Ref<GameObject> root, float top) {
    ui.Heading(root, "Tubes, props and currency", top);
    Ref<GameObject> card = ui.Card(root, "Tubes", 20, top + 32, 680, 212);
    Ref<GameObject> row = ui.Box(card, "TubeRow", 14, 8, 652, 132);
    Ref<HorizontalLayoutGroup> layout = row->AddComponent<HorizontalLayoutGroup>();
    // Six tubes of 56 and five gaps of 24 come to 456 of the 652 available, so a wider tube or gap
    // still has room.
    layout->spacing = 24;
    layout->childAlignment = TextAnchor::MiddleCenter;
    for (int style = 1; style <= kTubeStyles; ++style) {
        Ref<GameObject> tube = ui.Box(row, "Tube" + std::to_string(style), 0, 0, 56, 132);
        ui.Picture(tube, "UI:Style" + std::to_string(style) + "_buret");
    }
    // Props, coins, diamonds, stars, the lock and VIP badge in one row.
    static const char* const kIcons[] = {
        "Icon_Revoke",  "Icon_Trans", "Icon_Magic",      "Icon_AddBottle", "Icon_Coin",
        "Icon_Diamond", "Icon_Star",  "Icon_Star_Empty", "Icon_Lock",      "Icon_Vip"};
    // Starts 8 below the tube row, which ends at 8 + 132 = 140, and ends at 204 in a card 212
    // high. Ten icons of 52 with nine gaps of 8 need 592 of the 652 width, so one more icon would
    // just fit at 652.
    Ref<GameObject> icons = ui.Box(card, "Icons", 14, 148, 652, 56);
    Ref<HorizontalLayoutGroup> iconLayout = icons->AddComponent<HorizontalLayoutGroup>();
    iconLayout->spacing = 8;
    iconLayout->childAlignment = TextAnchor::MiddleCenter;
    for (const char* name : kIcons) {
        // The array entry serves twice, as the object's name and, after "UI:", as its sprite.
        ui.Picture(ui.Box(icons, name, 0, 0, 52, 52), std::string("UI:") + name);
    }
}

void BuildButtons(Builder& ui, Ref<GameObject> root, float top) {
    Ref<GameObject> row = ui.Box(root, "Buttons", 20, top, 680, 70);
    Ref<HorizontalLayoutGroup> layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 12;
    // The buttons below are created with a size of 0 by 0, so the layout has to control both their
    // width and height. With either flag off they would keep a zero size in that direction.
    layout->controlChildWidth = true;
    layout->controlChildHeight = true;
    ui.ButtonWith(row, "Play", 0, 0, 0, 0, "UI:Btn_Green", "Play");
    ui.ButtonWith(row, "Shop", 0, 0, 0, 0, "UI:Btn_Blue", "Shop");
    ui.ButtonWith(row, "Gift", 0, 0, 0, 0, "UI:Btn_Orange", "Gift");
    Ref<Button> locked = ui.ButtonWith(row, "Locked", 0, 0, 0, 0, "UI:Btn_Pink", "Locked");
    // The grey sprite is assigned before the button is switched off, so it is already there when
    // the disabled look is needed. LoadSprite takes the atlas and the sprite as two arguments,
    // where a sprite reference joins them with a colon.
    locked->disabledSprite =
        locked->GetEngine().GetGraphics().GetSprites().LoadSprite("UI", "Btn_Gray");
    locked->SetInteractable(false);
}

void BuildDialog(Builder& ui, Ref<GameObject> root, float top) {
    Ref<GameObject> dialog = ui.Box(root, "Dialog", 20, top, 680, 336);
    ui.Picture(dialog, "UI:Panel_Dialog", ImageType::Sliced);
    // Centred by its numbers: 190 + 300 / 2 = 340, half of the dialog's 680. The y of -22 makes
    // the plate stick out above the dialog's edge, so whatever stands above the dialog must leave
    // that much room.
    Ref<GameObject> title = ui.Box(dialog, "Title", 190, -22, 300, 64);
    ui.Picture(title, "UI:Panel_Title", ImageType::Sliced);
    ui.Label(ui.Fill(title, "Text"), "Widgets", 28, Color::White(), TextAnchor::MiddleCenter, true);

    // Three scripts, one of them coloured by rich text.
    ui.Label(ui.Box(dialog, "English", 30, 50, 620, 34),
             "Sort the <color=#E8505B>balls</color> by <color=#2E9E5B>colour</color>!", 24, kInk,
             TextAnchor::MiddleLeft);
    ui.Label(ui.Box(dialog, "Simplified", 30, 82, 620, 32),
             "简体中文：把同一种颜色的球放进同一个瓶子", 22, kInk, TextAnchor::MiddleLeft);
    ui.Label(ui.Box(dialog, "Traditional", 30, 112, 620, 32),
             "繁體中文：把同一種顏色的球放進同一個瓶子", 22, kInk, TextAnchor::MiddleLeft);

    // Tabs: toggles in a group, one on at a time.
    Ref<GameObject> tabs = ui.Box(dialog, "Tabs", 30, 152, 400, 52);
    Ref<ToggleGroup> group = tabs->AddComponent<ToggleGroup>();
    static const char* const kTabs[] = {"Balls", "Tubes", "Walls"};
    for (int i = 0; i < 3; ++i) {
        // A pitch of 132 with tabs 128 wide leaves gaps of 4; the third tab ends at 392 within the
        // 400 box.
        Ref<GameObject> tab = ui.Box(tabs, kTabs[i], i * 132.0f, 0, 128, 52);
        Ref<Image> off = ui.Picture(ui.Fill(tab, "Off"), "UI:Panel_Tab_Off", ImageType::Sliced);
        Ref<Image> on = ui.Picture(ui.Fill(tab, "On"), "UI:Panel_Tab_On", ImageType::Sliced);
        ui.Label(ui.Fill(tab, "Text"), kTabs[i], 22, kInk, TextAnchor::MiddleCenter, true);
        Ref<Toggle> toggle = tab->AddComponent<Toggle>();
        toggle->SetTargetGraphic(off);
        toggle->SetGraphic(on, off);
        // The state is set before the toggle joins the group, so the group receives one tab that
        // is on and two that are off.
        toggle->SetIsOn(i == 0, false);
        toggle->SetGroup(group);
    }
    // A check box and a switch outside any group.
    Ref<GameObject> check = ui.Box(dialog, "Check", 450, 154, 48, 48);
    Ref<Image> checkOff = ui.Picture(ui.Fill(check, "Off"), "UI:Check_Off");
    Ref<Image> checkOn = ui.Picture(ui.Fill(check, "On"), "UI:Check_On");
    Ref<Toggle> checkToggle = check->AddComponent<Toggle>();
    checkToggle->SetGraphic(checkOn, checkOff);
    checkToggle->SetIsOn(true, false);
    Ref<GameObject> toggleSwitch = ui.Box(dialog, "Switch", 520, 153, 96, 50);
    Ref<Image> switchOff = ui.Picture(ui.Fill(toggleSwitch, "Off"), "UI:Toggle_Off");
    Ref<Image> switchOn = ui.Picture(ui.Fill(toggleSwitch, "On"), "UI:Toggle_On");
    Ref<Toggle> switchToggle = toggleSwitch->AddComponent<Toggle>();
    // No state is set here, so the switch shows whatever a new Toggle starts with.
    switchToggle->SetGraphic(switchOn, switchOff);

    // The countdown slider with its value beside it.
    Ref<GameObject> slider = ui.Box(dialog, "Slider", 30, 220, 500, 36);
    ui.Picture(slider, "UI:Bar_Time_Bg", ImageType::Sliced);
    Ref<GameObject> area = ui.Fill(slider, "FillArea");
    Ref<GameObject> fill = ui.Fill(area, "Fill");
    ui.Picture(fill, "UI:Bar_Time_Fill", ImageType::Sliced);
    Ref<GameObject> handle = ui.Box(area, "Handle", 0, 0, 48, 48);
    // Replaces the top-left placement that Box gave. With the anchor at mid-height and the pivot
    // in the knob's centre, the 48 high knob overhangs the 36 high bar by 6 above and below.
    handle->GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {0, 0.5f});
    handle->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    handle->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    ui.Picture(handle, "UI:Slider_Knob");
    Ref<GameObject> valueBox = ui.Box(dialog, "Value", 546, 218, 110, 40);
    // Starts empty; its text comes from the slider's listener below.
    Ref<Text> value = ui.Label(valueBox, "", 24, kInk, TextAnchor::MiddleLeft, true);
    Ref<Slider> s = slider->AddComponent<Slider>();
    s->SetFillRect(fill->GetComponent<RectTransform>());
    s->SetHandleRect(handle->GetComponent<RectTransform>());
    s->SetRange(0, 90);
    s->SetWholeNumbers(true);
    // The label is captured by value because the listener stays with the slider after this
    // function's locals are gone. Whole numbers are switched on, so the cast to int drops no
    // fraction.
    s->onValueChanged.AddListener(
        [value](float v) { value->SetText(std::to_string(static_cast<int>(v)) + " s"); });
    // Set after the range and the listener, so that 63 is measured against 0 to 90, seven tenths
    // of the way, and the change can write "63 s" beside the bar.
    s->SetValue(63);

    // Two text fields: a name and a password, shown masked.
    auto field = [&](const std::string& name, float x, const std::string& hint,
                     const std::string& text, InputField::ContentType type) {
        Ref<GameObject> o = ui.Box(dialog, name, x, 270, 300, 52);
        ui.Picture(o, "UI:Input_Field", ImageType::Sliced);
        Ref<Text> placeholder =
            ui.Label(ui.Fill(o, "Placeholder", 16), hint, 22, kMuted, TextAnchor::MiddleLeft);
        Ref<Text> shown = ui.Label(ui.Fill(o, "Text", 16), "", 24, kInk, TextAnchor::MiddleLeft);
        Ref<InputField> input = o->AddComponent<InputField>();
        input->SetTextComponent(shown);
        input->SetPlaceholder(placeholder);
        input->SetContentType(type);
        input->SetCharacterLimit(16);
        // The text goes in last, once the label that shows it, the content type and the 16
        // character limit are in place.
        input->SetText(text, false);
        return input;
    };
    field("UserName", 30, "Player name", "", InputField::ContentType::Standard);
    field("Password", 350, "Password", "tube2026", InputField::ContentType::Password);
}

void BuildList(Builder& ui, Ref<GameObject> root, float top, float height) {
    ui.Heading(root, "Levels: a recycling list of 200", top);
    // `height` covers the heading as well, so the card gets what is left after its 32: 214 gives
    // 182.
    Ref<GameObject> frame = ui.Card(root, "LevelFrame", 20, top + 32, 680, height - 32);
    Ref<GameObject> viewport = ui.Fill(frame, "List", 10);
    viewport->AddComponent<Mask>();
    // A clear image makes the gaps between cells draggable too.
    ui.Picture(viewport, "", ImageType::Simple, Color::Clear());
    Ref<ScrollList> list = viewport->AddComponent<ScrollList>();
    list->columns = 5;
    // Five cells and four gaps take 5 * 124 + 4 * 8 = 652 of the 660 inside the frame. Two rows
    // need 76 + 8 + 76 = 160 of the 162 height, so two full rows are visible.
    list->cellSize = {124, 76};
    list->spacing = {8, 8};

    // The cell: a panel with its number and a row of stars.
    TemplateNode cell("LevelItem");
    cell.AddComponent("RectTransform");
    cell.AddComponent("Image", PropertyValue::MakeMap({{"sprite", "UI:Level_Cell"},
                                                       {"imageType", "simple"},
                                                       {"preserveAspect", false}}));
    // The number takes the top 70% of the cell and the stars the bottom 36%. The reference is not
    // used again once the next child is added, so nothing here relies on it staying valid.
    TemplateNode& number = cell.AddChild(TemplateNode("txtLevel"));
    number.AddComponent("RectTransform",
                        PropertyValue::MakeMap({{"anchorMin", PropertyValue::List{0, 0.3}},
                                                {"anchorMax", PropertyValue::List{1, 1}},
                                                {"sizeDelta", PropertyValue::List{0, 0}}}));
    number.AddComponent("Text", PropertyValue::MakeMap({{"fontSize", 26},
                                                        {"alignment", "MiddleCenter"},
                                                        {"bold", true},
                                                        {"color", "#FFFFFF"}}));
    TemplateNode& stars = cell.AddChild(TemplateNode("Stars"));
    stars.AddComponent("RectTransform",
                       PropertyValue::MakeMap({{"anchorMin", PropertyValue::List{0, 0}},
                                               {"anchorMax", PropertyValue::List{1, 0.36}},
                                               {"sizeDelta", PropertyValue::List{0, 0}}}));
    stars.AddComponent("HorizontalLayoutGroup",
                       PropertyValue::MakeMap({{"spacing", 2}, {"childAlignment", "UpperCenter"}}));
    for (int i = 0; i < 3; ++i) {
        TemplateNode& star = stars.AddChild(TemplateNode("Star" + std::to_string(i + 1)));
        // Three stars of 22 with gaps of 2 are 70 wide in a cell of 124, and 22 high in a strip of
        // about 27.
        star.AddComponent("RectTransform",
                          PropertyValue::MakeMap({{"size", PropertyValue::List{22, 22}}}));
        star.AddComponent("Image", PropertyValue::MakeMap({{"sprite", "UI:Icon_Star"},
                                                           {"raycastTarget", false},
                                                           {"preserveAspect", true}}));
    }
    // The finished tree is moved into a shared constant, so `cell` must not be used afterwards.
    // The binder's parameter of the same name is a live object made from it.
    list->SetCellTemplate(std::make_shared<const TemplateNode>(std::move(cell)));
    // Cells are recycled, so one that showed a locked level may come back as an open one. The
    // binder therefore sets the text, star sprites, star visibility and face on every call; a
    // property set in just one case would leak into the next level shown.
    list->SetBinder([](Ref<GameObject> cell, int index) {
        // A locked level shows only its padlock (drawn on the cell's face).
        bool locked = index > 40;
        Ref<GameObject> number = cell->FindChild("txtLevel");
        // Indexes count from 0 and level numbers from 1, so the current level, index 40, reads
        // "41".
        number->GetComponent<Text>()->SetText(locked ? "" : std::to_string(index + 1));
        // Stars earned fall off along the list, as they would for a real player.
        int earned = index < 40 ? 3 - index % 4 % 3 : 0;
        Ref<GameObject> stars = cell->FindChild("Stars");
        for (int i = 0; i < 3; ++i) {
            Ref<Image> star = stars->GetChild(i)->GetComponent<Image>();
            star->SetSprite("UI", i < earned ? "Icon_Star" : "Icon_Star_Empty");
            star->SetEnabled(!locked);
        }
        Ref<Image> face = cell->GetComponent<Image>();
        // The borders must agree with `locked` above: below 40 is played, 40 is current and 41
        // onwards is locked.
        face->SetSprite("UI", index < 40    ? "Level_Cell"
                              : index == 40 ? "Level_Cell_Current"
                                            : "Level_Cell_Locked");
    });
    // The count comes after the template and the binder, which the list needs before it can make
    // and fill cells. The heading's "200" is separate text and does not follow this constant.
    list->SetItemCount(kGalleryListItems);
    // Open where the played levels meet the locked ones, as the level board does.
    list->ScrollTo(44);
}

}  // namespace

// The y values are fitted by hand. The ball card ends at 354, the tube card at 604, the buttons at
// 684, the dialog at 1052 and the list at 1272 of 1280. The dialog's title plate reaches up to
// 694, so the buttons can grow by 10 at most before they touch it.
void BuildGallery(Scene& scene) {
    Builder ui(scene);
    Ref<GameObject> root = scene.Create("Gallery");
    root->AddComponent<Canvas>();
    Ref<GameObject> wallpaper = ui.Fill(root, "WallPaper");
    wallpaper->AddComponent<RawImage>()->SetTexture("Style_WallPaper/Style1_WallPaper");

    ui.Label(ui.Box(root, "Title", 0, 8, 720, 46), "Tube Sort gallery", 34, kHeading,
             TextAnchor::MiddleCenter, true);
    BuildBalls(ui, root, 54);
    BuildTubes(ui, root, 360);
    BuildButtons(ui, root, 614);
    BuildDialog(ui, root, 716);
    BuildList(ui, root, 1058, 214);
}

void RegisterGalleryScene(Engine& engine) {
    engine.RegisterScene("gallery", BuildGallery);
}

}  // namespace game
