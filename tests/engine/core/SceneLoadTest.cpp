/*
 * Checks what outlives a scene change or a relaunch, and what copying a template or looking up a
 * tag gives. The scenes are small builders registered under an index and a name; a load is only
 * requested by LoadScene and happens when the frame ends, so the tests step once before looking.
 * Manager shows the surviving singleton, with process-wide state that must be back at its initial
 * values for the next engine.
 */
#include "engine/core/ProcessState.h"
#include "engine/io/Settings.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

// A long-lived manager in the style the game uses: the first copy survives, later copies leave.
class Manager : public Component {
public:
    static inline ProcessState<Manager*> instance{nullptr};
    static inline ProcessState<int> created{0};
    void OnCreate() override {
        // Counted before the duplicate check, so copies that leave again are counted too.
        created = created + 1;
        if (instance.Get() != nullptr && instance.Get() != this) {
            // The first copy keeps its place: this one never touches instance and is not marked as
            // surviving.
            GetEngine().Destroy(&Object());
            return;
        }
        instance = this;
        GetEngine().MarkSurviving(&Object());
    }
    void OnTeardown() override {
        // A duplicate is torn down as well, and must not clear the pointer to the copy that stays.
        if (instance.Get() == this) {
            instance = nullptr;
        }
    }
};

class Marker : public Component {};

void BuildMenu(Engine& engine) {
    engine.CreateObject("Managers")->AddComponent<Manager>();
    engine.CreateObject("MenuCanvas")->AddComponent<Marker>();
}

TEST(SceneLoadTest, SurvivorsStayRebuiltObjectsAreNewAndOldHandlesReadEmpty) {
    test::TempDir dir;
    auto engine = test::MakeEngine(dir.Path());
    engine->RegisterScene(0, "Menu", BuildMenu);
    engine->RegisterScene(1, "Play", [](Engine& e) { e.CreateObject("PlayCanvas"); });
    engine->StartWithScene(0);
    // Handles, not pointers: after the load menuCanvas has to read as empty, where a plain pointer
    // would dangle.
    const Handle<SceneObject> managers(engine->FindAllNamed("Managers").front());
    const Handle<SceneObject> menuCanvas(engine->FindAllNamed("MenuCanvas").front());

    engine->LoadScene(1);
    EXPECT_EQ(engine->ActiveSceneIndex(), 0); // takes effect at the end of the frame
    EXPECT_TRUE(menuCanvas);
    engine->Step({});
    EXPECT_EQ(engine->ActiveSceneIndex(), 1);
    EXPECT_EQ(engine->ActiveSceneName(), "Play");
    EXPECT_TRUE(managers);
    EXPECT_FALSE(menuCanvas);
    EXPECT_EQ(menuCanvas.Get(), nullptr);

    // Back to the menu: a second manager is created, sees the first and removes itself at once.
    engine->LoadScene("Menu");
    engine->Step({});
    // Two were created but one is left: the duplicate was destroyed within the same step that
    // loaded the menu.
    EXPECT_EQ(Manager::created.Get(), 2);
    EXPECT_EQ(engine->FindAllNamed("Managers").size(), 1u);
    EXPECT_EQ(engine->FindAllNamed("Managers").front(), managers.Get());
    EXPECT_EQ(engine->FindFirstOfType<Manager>(), Manager::instance.Get());
    // The menu's canvas did not survive, so this Marker belongs to a newly built one.
    EXPECT_NE(engine->FindFirstOfType<Marker>(), nullptr);
}

TEST(SceneLoadTest, ARelaunchSeesLaunchValuesButKeepsStoredSettings) {
    test::TempDir dir;
    {
        // The inner scope ends the first engine before the second is made, as closing and
        // reopening the program would. Both use one directory, which is how the setting carries
        // over.
        auto engine = test::MakeEngine(dir.Path());
        engine->RegisterScene(0, "Menu", BuildMenu);
        engine->StartWithScene(0);
        EXPECT_NE(Manager::instance.Get(), nullptr);
        engine->GetSettings().SetInt("MUSIC", 1);
    }
    auto engine = test::MakeEngine(dir.Path());
    // Checked before any scene starts, so a new Manager cannot have set these values.
    EXPECT_EQ(Manager::instance.Get(), nullptr);
    EXPECT_EQ(Manager::created.Get(), 0);
    EXPECT_EQ(engine->GetSettings().GetInt("MUSIC", 0), 1);
}

TEST(SceneLoadTest, UnknownScenesAreLoggedAndIgnored) {
    test::TempDir dir;
    auto engine = test::MakeEngine(dir.Path());
    engine->RegisterScene(0, "Menu", BuildMenu);
    engine->StartWithScene(0);
    engine->LoadScene(5);
    engine->LoadScene("Nowhere");
    // The step is needed for the check to mean something, because even a valid load would not show
    // before the end of the frame.
    engine->Step({});
    EXPECT_EQ(engine->ActiveSceneIndex(), 0);
    EXPECT_TRUE(engine->GetLog().Contains("No scene with index 5"));
    EXPECT_TRUE(engine->GetLog().Contains("No scene named Nowhere"));
}

// A row template whose component links to its own child: the copy must link to its own child.
class Row : public Component {
public:
    // Points inside the template's own tree, so a copy has to be led to its own caption.
    Handle<SceneObject> caption;
    // Points outside the tree, so a copy keeps the same target as the template.
    Handle<Marker> outside;
};

TEST(SceneLoadTest, InstantiateCopiesTemplatesAndRepointsInnerLinks) {
    test::TempDir dir;
    auto engine = test::MakeEngine(dir.Path());
    Row* templateRow = nullptr;
    SceneObject* list = nullptr;
    engine->RegisterScene(0, "Menu", [&](Engine& e) {
        Marker* marker = e.CreateObject("Outside")->AddComponent<Marker>();
        list = e.CreateObject("List");
        SceneObject* row = e.CreateObject("Row", list);
        row->SetTag("Comment");
        templateRow = row->AddComponent<Row>();
        templateRow->caption = e.CreateObject("Caption", row);
        templateRow->outside = marker;
        // The template stays inactive, which keeps it out of the tag lookup below: both rows bear
        // "Comment", but only the active copy is found.
        row->SetActive(false);
    });
    engine->StartWithScene(0);
    SceneObject* copy = engine->Instantiate(templateRow->Object(), list);
    copy->SetActive(true);
    Row* copied = copy->GetComponent<Row>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->caption.Get(), copy->FindChild("Caption"));
    EXPECT_NE(copied->caption.Get(), templateRow->caption.Get());
    EXPECT_EQ(copied->outside.Get(), templateRow->outside.Get());
    EXPECT_EQ(engine->FindWithTag("Comment"), copy);
    EXPECT_EQ(list->Children().size(), 2u);
}

// Tags are counted as objects take them, change them, are copied and go, so a lookup of a tag that
// nobody bears can answer without walking the scene; these are the ways a tag can come and go.
TEST(SceneLoadTest, ATagIsFoundExactlyWhileALiveObjectBearsIt) {
    test::TempDir dir;
    auto engine = test::MakeEngine(dir.Path());
    engine->RegisterScene(0, "Menu", [](Engine& e) { e.CreateObject("Plain"); });
    engine->StartWithScene(0);
    EXPECT_EQ(engine->FindWithTag("Ad"), nullptr);
    // Untagged is itself a tag that can be looked up, and Plain bears it.
    EXPECT_NE(engine->FindWithTag(std::string(kUntagged)), nullptr);

    SceneObject* ad = engine->CreateObject("Ad");
    ad->SetTag("Ad");
    EXPECT_EQ(engine->FindWithTag("Ad"), ad);
    SceneObject* copy = engine->Instantiate(*ad);
    // Changing the original's tag must leave the copy's alone: one "Ad" remains, now on the copy.
    ad->SetTag("Shown");
    EXPECT_EQ(engine->FindWithTag("Ad"), copy);
    EXPECT_EQ(engine->FindWithTag("Shown"), ad);
    engine->Destroy(copy);
    // Destruction waits for the end of the frame, so the last "Ad" goes only with this step.
    engine->Step(FrameInput{}, 1.0 / 60);
    EXPECT_EQ(engine->FindWithTag("Ad"), nullptr);
    ad->SetTag(std::string(kUntagged));
    EXPECT_EQ(engine->FindWithTag("Shown"), nullptr);
    ad->SetTag("Ad");
    ad->SetActive(false);
    EXPECT_EQ(engine->FindWithTag("Ad"), nullptr) << "inactive objects are not found";
}

} // namespace
} // namespace pellmoor
