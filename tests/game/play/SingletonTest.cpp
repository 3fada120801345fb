/*
 * Checks how a per-type instance is found, made, kept and given up over the life of an engine. The
 * tests register two scenes that either place a component or leave it out, then read the instance
 * before and after a scene load or a quit. A placed one belongs to its scene and is replaced by
 * the next scene's, while one made on demand survives loads.
 */
#include "game/play/Singleton.h"

#include "engine/core/SceneObject.h"
#include "game/play/GameManager.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

class Keeper : public Singleton<Keeper> {
public:
    // Stays at -1 unless a scene builder sets it, so 0 or 1 tells which scene placed the instance.
    int scene = -1;
};

class SingletonTest : public ::testing::Test {
protected:
    // Scenes 0 and 1, each with a Keeper placed when `placed` says so.
    void Start(bool placed) {
        for (int index : {0, 1}) {
            // Both values are captured by copy because the builder for scene 1 runs long after
            // this function has returned.
            engine->RegisterScene(index, "Scene" + std::to_string(index), [placed, index](Engine& e) {
                if (placed) {
                    e.CreateObject("Keeper")->AddComponent<Keeper>()->scene = index;
                }
            });
        }
        engine->StartWithScene(0);
        test::RunFrames(*engine, 1);
    }
    void Load(int index) {
        engine->LoadScene(index);
        test::RunFrames(*engine, 1);
    }

    // Declared before the engine, whose initialiser uses the path, and so destroyed after it.
    test::TempDir dir;
    std::unique_ptr<Engine> engine = test::MakeEngine(dir.Path());
};

TEST_F(SingletonTest, APlacedInstanceIsFoundOnceAndGivesWayToTheNextScenes) {
    Start(true);
    Keeper* first = Keeper::instance(*engine);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->scene, 0);
    // Switched off, it would no longer be found; the second read does not look again.
    first->Object().SetActive(false);
    EXPECT_EQ(Keeper::instance(*engine), first);
    // An object of this name would mean that an instance was made although a placed one existed.
    EXPECT_TRUE(engine->FindAllNamed("Keeper (Singleton)").empty());

    Load(1);
    Keeper* second = Keeper::instance(*engine);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->scene, 1);
    EXPECT_FALSE(second->Object().IsSurviving());
}

TEST_F(SingletonTest, WithNonePlacedOneIsMadeThatOutlivesSceneLoads) {
    Start(false);
    Keeper* made = Keeper::instance(*engine);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Object().Name(), "Keeper (Singleton)");
    EXPECT_TRUE(made->Object().IsSurviving());
    Load(1);
    EXPECT_EQ(Keeper::instance(*engine), made);
    EXPECT_EQ(engine->FindAllNamed("Keeper (Singleton)").size(), 1u);
}

TEST_F(SingletonTest, OnceTheAppQuitsReadsReturnNullWithAWarning) {
    Start(true);
    ASSERT_NE(Keeper::instance(*engine), nullptr);
    // The instance was found just before, so the null below comes from the quit and not from a
    // failed search.
    engine->QuitNow();
    EXPECT_EQ(Keeper::instance(*engine), nullptr);
    bool warned = false;
    for (const LogLine& line : engine->GetLog().All()) {
        warned = warned || (line.level == LogLevel::Warning &&
                            line.text == "[Singleton] Instance 'Keeper' already destroyed. Returning null.");
    }
    EXPECT_TRUE(warned);
    // The expected name has no namespace, although the type lives in pellmoor.
    EXPECT_EQ(SingletonTypeName(typeid(GameManager)), "GameManager");

    // The next launch starts over.
    engine.reset();
    // Assigning without the reset above would build the new engine while the old one was still
    // alive.
    engine = test::MakeEngine(dir.Path());
    Start(true);
    EXPECT_NE(Keeper::instance(*engine), nullptr);
}

} // namespace
} // namespace pellmoor
