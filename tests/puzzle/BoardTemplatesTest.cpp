// The board's template files and the trees built in code for runs without a
// template loader must describe the same objects.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/driver/Driver.h"
#include "engine/resources/Resources.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "puzzle/BoardTemplates.h"
#include "puzzle/Bottle.h"

namespace {

using engine::TemplateNode;

// Walks both trees together and adds each node's name to the path, so a mismatch deep down reports
// where it is. Positions allow a small tolerance, while scale, names and active flags must match
// exactly.
void ExpectSame(const TemplateNode& file, const TemplateNode& code, const std::string& path) {
    SCOPED_TRACE(path + "/" + code.name);
    EXPECT_EQ(file.name, code.name);
    EXPECT_EQ(file.active, code.active);
    EXPECT_NEAR(file.position.x, code.position.x, 1e-5);
    EXPECT_NEAR(file.position.y, code.position.y, 1e-5);
    EXPECT_EQ(file.scale, code.scale);
    // The loop below indexes both lists by the code tree's size, so unequal counts must stop here.
    // The assertion ends only this call: the rest of this node is skipped, but the caller goes on
    // to its siblings.
    ASSERT_EQ(file.components.size(), code.components.size());
    for (size_t i = 0; i < code.components.size(); ++i) {
        EXPECT_EQ(file.components[i].type, code.components[i].type);
        const auto& want = code.components[i].properties;
        const auto& got = file.components[i].properties;
        // Together with the lookup of every wanted key below, equal sizes also catch a property
        // that exists only in the file.
        EXPECT_EQ(got.Size(), want.Size()) << code.components[i].type;
        for (const auto& member : want.AsMap()) {
            const engine::PropertyValue* value = got.Find(member.key);
            ASSERT_TRUE(value) << member.key;
            if (member.value.IsNumber()) {
                EXPECT_NEAR(value->AsNumber(), member.value.AsNumber(), 1e-5) << member.key;
            } else if (member.value.IsList()) {
                // Guards the indexing below. List elements are compared as numbers, so a property
                // holding a list of anything else would need its own branch.
                ASSERT_EQ(value->Size(), member.value.Size()) << member.key;
                for (size_t k = 0; k < member.value.Size(); ++k)
                    EXPECT_NEAR(value->AsList()[k].AsNumber(), member.value.AsList()[k].AsNumber(),
                                1e-5);
            } else {
                EXPECT_EQ(*value, member.value) << member.key;
            }
        }
    }
    ASSERT_EQ(file.children.size(), code.children.size());
    for (size_t i = 0; i < code.children.size(); ++i)
        ExpectSame(file.children[i], code.children[i], path + "/" + code.name);
}

TEST(BoardTemplatesTest, FilesMatchTheBuiltInTrees) {
    engine::Driver driver;  // the registry knows the engine's components
    game::RegisterBoardComponents();
    const struct {
        const char* path;
        TemplateNode code;
    } cases[] = {
        {"Prefabs/Bottle", game::BuiltInBottle()},
        {"Prefabs/Ball", game::BuiltInBall()},
        {"Effect_GameWin", game::BuiltInEffectGameWin()},
    };
    // A failed assertion in this loop ends the whole test, so the templates after the failing one
    // are not compared in that run.
    for (const auto& c : cases) {
        std::ifstream in(std::string(TUBESORT_ASSET_DIR) + "/" + c.path + ".json");
        ASSERT_TRUE(in) << c.path;
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto file = yondo::JsonTemplateLoader::Read(text.str(), c.path, error);
        // The result is dereferenced below, so a failed read has to stop here; the reader's error
        // text goes into the message.
        ASSERT_TRUE(file) << c.path << ": " << error;
        ExpectSame(*file, c.code, c.path);
    }
}

TEST(BoardTemplatesTest, TheBottleBindsItsSlotsBottomToTopWithTheLiftPointAbove) {
    engine::Driver driver;
    game::RegisterBoardComponents();
    auto& resources = driver.GetEngine().GetResources();
    // Instantiates the tree built in code, so no template file is needed for this test.
    auto bottle = resources.Instantiate(game::BuiltInBottle())->GetComponent<game::Bottle>();
    ASSERT_TRUE(bottle);
    ASSERT_TRUE(bottle->BallPos1 && bottle->BallPos4 && bottle->BallOnClickPOS);
    ASSERT_TRUE(bottle->ArrowLight && bottle->upPos && bottle->downPos);
    // Starts far below the slots so that the first comparison passes; after that each slot must be
    // strictly higher than the one before.
    float y = -100;
    for (const auto& slot : bottle->posList) {
        EXPECT_GT(slot->GetLocalPosition().y, y);
        y = slot->GetLocalPosition().y;
    }
    // y now holds the height of the last slot. The remaining checks extend the chain upwards: top
    // slot, BallOnClickPOS, downPos, upPos.
    EXPECT_GT(bottle->BallOnClickPOS->GetLocalPosition().y, y);
    EXPECT_GT(bottle->upPos->GetLocalPosition().y, bottle->downPos->GetLocalPosition().y);
    EXPECT_GT(bottle->downPos->GetLocalPosition().y, bottle->BallOnClickPOS->GetLocalPosition().y);
    EXPECT_TRUE(bottle->image);
}

}  // namespace
