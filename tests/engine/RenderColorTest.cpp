/*
 * Checks how colours are read from text and from property values, and how sprite and audio
 * components take the properties of a template. The first two tests call the parsers directly,
 * feeding them good and bad input from tables or lists. The last one builds an Engine, since its
 * components live on scene objects, and passes property maps to Configure through two small probe
 * types. Bad input has a defined result throughout: an untouched output, the caller's fallback, or
 * a null sprite with a log entry.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ColorProperty.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

TEST(RenderColor, ParsesTheColourTextsTemplatesAndRichTextUse) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
    } cases[] = {
        {"#FF0000", true, {1, 0, 0, 1}},
        {"#ff000080", true, {1, 0, 0, 128 / 255.0f}},
        {"#0F0", true, {0, 1, 0, 1}},
        {"white", true, {1, 1, 1, 1}},
        {"grey", true, {0.5f, 0.5f, 0.5f, 1}},
        {"#12345", false, {}},   // five digits
        {"#GG0000", false, {}},  // not hex
        {"FF0000", false, {}},   // no '#'
        {"", false, {}},
        {"purple-ish", false, {}},
    };
    for (const Case& c : cases) {
        // No row expects 0.25 in a channel, so a Parse that returns true without writing, or
        // writes before it fails, is caught.
        Color out{0.25f, 0.25f, 0.25f, 0.25f};
        EXPECT_EQ(Color::Parse(c.text, out), c.ok) << c.text;
        if (c.ok) {
            // The tolerance is smaller than one 8-bit step (1/255 is about 0.0039), so alpha 80
            // must come out as 128/255 and not as a neighbouring value.
            EXPECT_NEAR(out.r, c.color.r, 1e-3) << c.text;
            EXPECT_NEAR(out.g, c.color.g, 1e-3) << c.text;
            EXPECT_NEAR(out.b, c.color.b, 1e-3) << c.text;
            EXPECT_NEAR(out.a, c.color.a, 1e-3) << c.text;
        } else {
            EXPECT_EQ(out, (Color{0.25f, 0.25f, 0.25f, 0.25f})) << c.text;  // untouched
        }
    }
}

TEST(RenderColor, ReadsTemplateColoursWithAFallback) {
    // The four channels differ, so a result that mixes fallback and parsed channels cannot pass
    // for the whole fallback.
    const Color fallback{0.1f, 0.2f, 0.3f, 0.4f};
    PropertyValue rgb = PropertyValue::MakeList({1.0, 0.98, 0.93});
    PropertyValue rgba = PropertyValue::MakeList({0.5, 0.5, 0.5, 0.25});
    // Three numbers carry no alpha; it becomes 1, not the fallback's 0.4.
    EXPECT_EQ(ReadColor(rgb, fallback), (Color{1, 0.98f, 0.93f, 1}));
    EXPECT_EQ(ReadColor(rgba, fallback), (Color{0.5f, 0.5f, 0.5f, 0.25f}));
    EXPECT_EQ(ReadColor(PropertyValue("#000000"), fallback), Color::Black());
    EXPECT_EQ(ReadColor(PropertyValue(), fallback), fallback);
    // A list of the wrong length, or with one entry that is not a number, is refused as a whole.
    EXPECT_EQ(ReadColor(PropertyValue::MakeList({1.0, 2.0}), fallback), fallback);
    EXPECT_EQ(ReadColor(PropertyValue::MakeList({1.0, "x", 1.0}), fallback), fallback);
    EXPECT_EQ(ReadColor(PropertyValue("#nope"), fallback), fallback);
}

// Configure is what a template calls; these expose it.
struct SpriteProbe : SpriteRenderer {
    using SpriteRenderer::Configure;
};
// A using-declaration in a struct is public, so the test can call Configure on an otherwise
// unchanged component.
struct SourceProbe : AudioSource {
    using AudioSource::Configure;
};

TEST(RenderTemplates, SpritesAndSoundsTakeTheirTemplateProperties) {
    Engine engine;
    EXPECT_TRUE(ComponentRegistry::IsRegistered("SpriteRenderer"));
    EXPECT_TRUE(ComponentRegistry::IsRegistered("AudioSource"));
    Ref<GameObject> go = engine.GetScene().Create("Ball");

    PropertyValue props = PropertyValue::MakeMap();
    props.Set("sprite", "UI/Style1_Ball3");
    props.Set("color", "#FFFFFF80");
    props.Set("sortingOrder", 7);
    props.Set("flipX", true);
    props.Set("size", PropertyValue::MakeList({0.5, 0.25}));
    props.Set("pivot", PropertyValue::MakeList({0.5, 0.0}));
    props.Set("raycastTarget", false);
    Ref<SpriteProbe> sprite = go->AddComponent<SpriteProbe>();
    sprite->Configure(ComponentConfig(props, *go, *go, "Prefabs/Ball", ""));
    EXPECT_EQ(sprite->GetSprite(),
              engine.GetGraphics().GetSprites().LoadSprite("UI", "Style1_Ball3"));
    EXPECT_NEAR(sprite->GetColor().a, 128 / 255.0f, 1e-3);
    EXPECT_EQ(sprite->GetSortingOrder(), 7);
    EXPECT_TRUE(sprite->GetFlipX());
    EXPECT_EQ(sprite->GetSize(), (Vec2{0.5f, 0.25f}));
    // The pivot is a share of the size: x starts at -0.5 * 0.5 = -0.25 and y at -0.0 * 0.25 = 0.
    EXPECT_EQ(sprite->LocalRect(), (Rect{-0.25f, 0, 0.5f, 0.25f}));  // standing on its origin
    EXPECT_FALSE(sprite->IsRaycastTarget());

    PropertyValue sound = PropertyValue::MakeMap();
    sound.Set("clip", "Audio/Bgm");
    sound.Set("volume", 3.0);  // clamped
    sound.Set("loop", true);
    sound.Set("playOnAwake", true);
    Ref<GameObject> musicObject = engine.GetScene().Create("Music");
    // Switched off before the component is added, so nothing can start until Configure has set the
    // clip and the flags.
    musicObject->SetActive(false);
    Ref<SourceProbe> music = musicObject->AddComponent<SourceProbe>();
    music->Configure(ComponentConfig(sound, *musicObject, *musicObject, "Scene/Audio", ""));
    EXPECT_FLOAT_EQ(music->GetVolume(), 1.0f);
    EXPECT_FALSE(music->IsPlaying());
    musicObject->SetActive(true);  // play on awake: starts when enabled
    EXPECT_TRUE(music->IsPlaying());

    // Bad names say which template and which value.
    LogCapture log;
    PropertyValue bad = PropertyValue::MakeMap();
    bad.Set("sprite", "Style1_Ball3");  // no atlas
    Ref<SpriteProbe> other = engine.GetScene().Create("Other")->AddComponent<SpriteProbe>();
    other->Configure(
        ComponentConfig(bad, other->GetGameObject(), other->GetGameObject(), "Prefabs/Other", ""));
    EXPECT_FALSE(other->GetSprite());
    EXPECT_TRUE(log.Contains("Prefabs/Other"));
    EXPECT_TRUE(log.Contains("Style1_Ball3"));
}

}  // namespace
}  // namespace engine
