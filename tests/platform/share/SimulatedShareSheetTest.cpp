// The simulated share sheet: what it records, what it shows, and its copy and close controls.
#include "platform/share/SimulatedShareSheet.h"

#include "engine/driver/Driver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/share/Clipboard.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace pellmoor {
namespace {

// The sheet and the clipboard report to the same log, the engine's, so Take() shows the calls of
// both.
class SimulatedShareSheetTest : public ::testing::Test {
protected:
    SimulatedShareSheetTest()
        : engine(test::MakeEngine(dir.Path())), clipboard(&engine->ServiceCalls()),
          sheet(*engine, &clipboard) {}

    void Share(const std::string& title, const std::string& text) {
        ShareRequest request = sheet.CreateRequest();
        request.SetTitle(title);
        request.SetText(text);
        request.Share();
    }
    SceneObject* Find(const std::string& target) const { return ResolveTarget(*engine, target).object; }
    bool Tap(const std::string& target) { return test::Tap(*engine, Find(target)); }
    // Nothing is checked for null here: the target must exist and have a Label on itself or below
    // it.
    std::string Text(const std::string& target) const {
        return Find(target)->GetComponentInChildren<Label>()->text;
    }

    // Members are built in this order and destroyed in reverse: the engine is made on the
    // directory, the clipboard takes the engine's log, and the sheet refers to both engine and
    // clipboard.
    test::TempDir dir;
    std::unique_ptr<Engine> engine;
    RecordingClipboard clipboard;
    SimulatedShareSheet sheet;
};

TEST_F(SimulatedShareSheetTest, ASharedRequestIsRecordedAndShownWithCopyAndClose) {
    // The text begins with a space, so the comparisons with the log, the sheet and the clipboard
    // also show that it is not trimmed.
    Share("Pellmoor", " Pellmoor - https://store.example.com/dev");
    const auto calls = engine->ServiceCalls().Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].service, "share");
    EXPECT_EQ(calls[0].call, "Share");
    EXPECT_EQ(calls[0].args["title"], "Pellmoor");
    EXPECT_EQ(calls[0].args["text"], " Pellmoor - https://store.example.com/dev");

    test::RunFrames(*engine, 30);
    ASSERT_NE(Find("ShareSheet"), nullptr);
    EXPECT_EQ(Text("ShareSheet/Sheet/Title"), "Pellmoor");
    EXPECT_EQ(Text("ShareSheet/Sheet/Text"), " Pellmoor - https://store.example.com/dev");
    ASSERT_TRUE(Tap("ShareSheet/Sheet/Copy"));
    EXPECT_EQ(clipboard.Text(), " Pellmoor - https://store.example.com/dev");
    EXPECT_EQ(Text("ShareSheet/Sheet/Copy"), "Copied");
    // The first Take() emptied the log of the share call, so the copy is now the entry at index 0.
    EXPECT_EQ(engine->ServiceCalls().Take().at(0).service, "clipboard");

    ASSERT_TRUE(Tap("ShareSheet/Sheet/Close"));
    EXPECT_EQ(Find("ShareSheet"), nullptr);
}

TEST_F(SimulatedShareSheetTest, ASecondShareReplacesASheetStillOpen) {
    Share("First", "one");
    test::RunFrames(*engine, 2);
    Share("Second", "two");
    test::RunFrames(*engine, 30);
    // Counted by name, because Find() gives back a single object and would not reveal a first
    // sheet left beneath the second.
    ASSERT_EQ(engine->FindAllNamed("ShareSheet").size(), 1u);
    EXPECT_EQ(Text("ShareSheet/Sheet/Title"), "Second");
}

} // namespace
} // namespace pellmoor
