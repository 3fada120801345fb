/*
 * Exercises the text commands that steer the engine from outside and the JSON answers they give.
 * Most tests hand single lines to a Driver in this process, over a small demo scene, and can
 * therefore also change objects directly between commands. The last two start the real binary
 * through the shell and judge its output and exit code. Commands keep their effects from one line
 * to the next, so the order within a test matters.
 */
#include "engine/driver/Driver.h"

#include "engine/driver/HeadlessHost.h"
#include "engine/io/Settings.h"
#include "engine/ui/Widgets.h"
#include "tests/support/DemoScene.h"
#include "tests/support/TestEngine.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace pellmoor {
namespace {

using Json = nlohmann::ordered_json;

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDemoScene(*engine);
        engine->StartWithScene(kDemoSceneIndex);
    }
    Json Run(const std::string& line) { return driver.Execute(line); }

    // The order of these members counts: each is built from those above it, and they are destroyed
    // in reverse, so the driver never outlives the engine or the host it refers to.
    test::TempDir dir;
    std::unique_ptr<Engine> engine = test::MakeEngine(dir.Path());
    HeadlessHost host{*engine};
    Driver driver{*engine, host};
};

TEST_F(DriverTest, FramesWaitAndSceneReportTheClock) {
    EXPECT_EQ(Run("frames 3")["frame"], 3);
    const Json waited = Run("wait 1.1");
    // The wait of 1.1 s is 66 frames of 1/60 s, on top of the 3 already run.
    EXPECT_EQ(waited["frame"], 69);
    EXPECT_NEAR(waited["time"].get<double>(), 69.0 / 60.0, 1e-9);
    const Json scene = Run("scene");
    EXPECT_EQ(scene["index"], 0);
    EXPECT_EQ(scene["name"], "Demo");
}

TEST_F(DriverTest, TapPressesTheControlAndReportsWhatHandledIt) {
    const Json tap = Run("tap ButtonA");
    EXPECT_EQ(tap["ok"], true);
    // The answer gives the full path although the command used a bare name; a partial path such as
    // ButtonB/Label is accepted too.
    EXPECT_EQ(tap["hit"], "Canvas/ButtonA");
    EXPECT_EQ(Run("get Message")["object"]["text"], "A pressed");
    // Tapping a label inside a button is handled by the button.
    EXPECT_EQ(Run("tap ButtonB/Label")["hit"], "Canvas/ButtonB");
    EXPECT_EQ(Run("get Canvas/Message")["object"]["text"], "B pressed");
}

TEST_F(DriverTest, DragNeedsAListUnderTheTarget) {
    const Json drag = Run("drag ButtonA -40");
    EXPECT_EQ(drag["ok"], false);
    EXPECT_EQ(drag["error"], "\"Canvas/ButtonA\" is in no scrolling list");
    // Asking for zero frames reads the clock without moving it, which shows that the refused drag
    // ran nothing.
    EXPECT_EQ(Run("frames 0")["frame"], 0) << "no frame ran";
}

TEST_F(DriverTest, DumpDescribesThousandsOfObjectsWithTheRectsEachOneHas) {
    // A category list of 5,000 entries took 40 s to dump: each object's rect walked the whole tree.
    SceneObject* canvas = engine->FindAllNamed("Canvas").at(0);
    SceneObject* list = engine->CreateObject("List", canvas);
    constexpr int kEntries = 5000;
    for (int i = 0; i < kEntries; ++i) {
        SceneObject* entry = engine->CreateObject("Entry" + std::to_string(i), list);
        // The vertical offset grows with the index, so each entry has a rect of its own and one
        // entry's rect reported for another would show.
        entry->Layout() = RectTransform::Box({0.5f, 0.0f}, {100.0f, 10.0f}, {0.0f, static_cast<float>(i)});
        engine->CreateObject("Label", entry)->AddComponent<Label>()->text = std::to_string(i);
    }
    const Json dump = Run("dump");
    // Points into dump, which therefore has to stay alive and unchanged until the checks below are
    // done.
    const Json* listed = nullptr;
    for (const Json& child : dump["scenes"][0]["objects"][0]["children"]) {
        if (child["name"] == "List") {
            listed = &child;
        }
    }
    ASSERT_NE(listed, nullptr);
    const Json& entries = (*listed)["children"];
    ASSERT_EQ(entries.size(), size_t{kEntries});
    // A sample of first, second, middle and last is enough. The separate get command serves as the
    // reference for the rect that the dump worked out.
    for (const int i : {0, 1, 2500, kEntries - 1}) {
        const std::string name = "Entry" + std::to_string(i);
        EXPECT_EQ(entries[i]["rect"], Run("get " + name)["object"]["rect"]) << name;
        EXPECT_EQ(entries[i]["children"][0]["text"], std::to_string(i));
    }
}

TEST_F(DriverTest, CoveredHiddenAndNonInteractableTargets) {
    // The blocker starts hidden; this tap shows it over ButtonB, and the same tap further down
    // hides it again.
    Run("tap ToggleBlocker");
    const Json covered = Run("tap ButtonB");
    EXPECT_EQ(covered["ok"], false);
    // A refused tap still names what lies on top, so a script can tell what is in its way.
    EXPECT_EQ(covered["hit"], "Canvas/Blocker");
    EXPECT_NE(covered["error"].get<std::string>().find("covered"), std::string::npos);
    // The panel itself can be tapped: it blocks, nothing acts.
    const Json panel = Run("tap Blocker");
    EXPECT_EQ(panel["hit"], "Canvas/Blocker");
    EXPECT_EQ(panel["acted"], false);

    Run("tap ToggleBlocker");
    engine->FindAllNamed("ButtonA").front()->SetActive(false);
    EXPECT_NE(Run("tap ButtonA")["error"].get<std::string>().find("hidden"), std::string::npos);

    // A button that is not interactable still takes the press. The tap is therefore ok, as it
    // reached its target, but nothing acted on it.
    engine->FindAllNamed("ButtonB").front()->GetComponent<Button>()->interactable = false;
    const Json swallowed = Run("tap ButtonB");
    EXPECT_EQ(swallowed["ok"], true);
    EXPECT_EQ(swallowed["acted"], false);
    // None of the taps on ButtonA or ButtonB in this test may have had an effect, so the message
    // is still the scene's first one.
    EXPECT_EQ(Run("get Message")["object"]["text"], "Ready");
}

TEST_F(DriverTest, MalformedLinesAnswerErrorsAndTheRunGoesOn) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The messages are compared in full, so a change of wording in the driver has to be made here
    // as well. A missing number is reported as an empty one, and an ambiguous name lists every
    // path it could mean.
    const Case cases[] = {
        {"bogus", "unknown command: \"bogus\""},
        {"frames", "bad number: \"\""},
        {"frames -1", "bad number: \"-1\""},
        {"frames 1.5", "bad number: \"1.5\""},
        {"wait nan", "bad number: \"nan\""},
        {"tap Nowhere", "no object matches \"Nowhere\""},
        {"get Label", "\"Label\" is ambiguous: Canvas/ButtonA/Label, Canvas/ButtonB/Label, "
                      "Canvas/ToggleBlocker/Label"},
        {"get Canvas/Nope", "no object matches \"Canvas/Nope\""},
        {"type Message hello", "\"Canvas/Message\" is not an input field"},
        {"screenshot", "missing file"},
        {"screenshot out.png", "no renderer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Json answer = Run(c.line);
        EXPECT_EQ(answer["ok"], false);
        EXPECT_EQ(answer["error"], c.error);
    }
    // A bad line must leave the driver usable for the next.
    EXPECT_EQ(Run("frames 1")["ok"], true);
}

TEST_F(DriverTest, InspectionCommands) {
    const Json found = Run("find Label");
    EXPECT_EQ(found["paths"].size(), 3u);
    const Json object = Run("get Blocker")["object"];
    EXPECT_EQ(object["active"], false);
    EXPECT_EQ(object["activeInHierarchy"], false);
    EXPECT_EQ(object["tag"], "Untagged");

    const Json dump = Run("dump");
    ASSERT_EQ(dump["scenes"].size(), 2u);
    EXPECT_EQ(dump["scenes"][0]["name"], "Demo");
    EXPECT_EQ(dump["scenes"][0]["objects"][0]["name"], "Canvas");
    EXPECT_GE(dump["scenes"][0]["objects"][0]["children"].size(), 4u);
    // Beside the loaded scene the dump has a second entry, marked by the index -1.
    EXPECT_EQ(dump["scenes"][1]["index"], -1);

    engine->GetLog().Warning("something to see");
    const Json log = Run("log");
    ASSERT_FALSE(log["lines"].empty());
    EXPECT_EQ(log["lines"].back()["level"], "warning");
    // Reading the log uses it up: each call gives only the lines since the one before. The
    // services command below works the same way.
    EXPECT_TRUE(Run("log")["lines"].empty());

    engine->GetSettings().SetInt("MUSIC", 1);
    engine->GetSettings().SetString("rated", "rated");
    // Json is the ordered kind here, so the comparison also depends on the order of the keys.
    EXPECT_EQ(Run("settings")["values"], (Json{{"MUSIC", 1}, {"rated", "rated"}}));

    engine->ServiceCalls().Record("share", "Share", {{"title", "T"}, {"text", "X"}});
    const Json services = Run("services");
    EXPECT_EQ(services["calls"][0]["service"], "share");
    EXPECT_EQ(services["calls"][0]["args"]["title"], "T");
    EXPECT_TRUE(Run("services")["calls"].empty());
}

// Notes the application events it receives, in order, so that the effect of each command can be
// seen from inside the scene.
class Watcher : public Component {
public:
    std::vector<std::string> seen;
    void OnAppBackground(bool inBackground) override { seen.push_back(inBackground ? "bg" : "fg"); }
    void OnAppQuit() override { seen.push_back("quit"); }
    void OnUpdate() override {
        // The back key has no hook here and is polled in the update, so the command has to run a
        // frame with the key down. The test expects exactly one "back", hence one such frame.
        if (GetEngine().BackKeyDown()) {
            seen.push_back("back");
        }
    }
};

TEST_F(DriverTest, BackBackgroundForegroundAndQuit) {
    auto* watcher = engine->CreateObject("Watcher")->AddComponent<Watcher>();
    Run("frames 1");
    Run("back");
    Run("background");
    Run("foreground");
    EXPECT_EQ(Run("quit")["ok"], true);
    // The quit hook has run by the time the command answers; no further frame is needed.
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"back", "bg", "fg", "quit"}));
}

TEST_F(DriverTest, TypeFocusesAFieldAndRespectsItsLimit) {
    SceneObject* object = engine->CreateObject("Name", engine->FindAllNamed("Canvas").front());
    object->Layout() = RectTransform::Box({0.5f, 0.0f}, {400, 80}, {0, 1200});
    auto* field = object->AddComponent<InputField>();
    // The limit counts characters, not bytes: "héllo" is 5 characters but 6 bytes in UTF-8, and a
    // limit on bytes would lose the last letter.
    field->characterLimit = 5;
    const Json typed = Run("type Name héllo wörld");
    EXPECT_EQ(typed["text"], "héllo");
    EXPECT_TRUE(field->IsFocused());
    // The field is still focused from the command before, yet typing must be refused.
    field->interactable = false;
    EXPECT_EQ(Run("type Name x")["error"], "\"Canvas/Name\" is not interactable");
}

// The real program: one JSON line per command on stdout, nothing else, and exit code 0.
std::string RunProgram(const std::string& arguments, const std::string& input, int& exitCode) {
    test::TempDir scratch;
    const std::string inputPath = scratch.Path() + "/in.txt";
    // The unnamed stream closes at the end of this statement, so the input is fully written before
    // the shell opens it.
    std::ofstream(inputPath) << input;
    const std::string command =
        std::string(PELLMOOR_BINARY) + " " + arguments + " < " + inputPath + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    // Read to the end before closing: a program whose output nobody takes could block or be
    // stopped by a broken pipe, which would change its exit code.
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    // A program that did not exit by itself, for instance one killed by a signal, gives -1, which
    // no test takes for an expected code.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

TEST(DriverProcessTest, AnswersOneJsonLinePerCommand) {
    test::TempDir data;
    int exitCode = -1;
    const std::string output =
        RunProgram("--headless --driver --start-scene 0 --seed 3 --data " + data.Path(),
                   "frames 30\nnot-a-command\ntap Language_English\nquit\n", exitCode);
    EXPECT_EQ(exitCode, 0);
    std::istringstream lines(output);
    std::vector<Json> answers;
    for (std::string line; std::getline(lines, line);) {
        // Parsing throws on a line that is not JSON, so stray text on stdout fails the test.
        answers.push_back(Json::parse(line));
    }
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0]["frame"], 30);
    // The unknown command gets its answer in its own place, and the program goes on to the next
    // line.
    EXPECT_EQ(answers[1]["ok"], false);
    // The launch overlay covers the menu for its first 14 seconds.
    EXPECT_EQ(answers[2]["hit"], "StartupAdSequencer/LoadingUI");
    EXPECT_EQ(answers[3]["ok"], true);
}

TEST(DriverProcessTest, InvalidContentStopsTheStartWithExitCodeTwo) {
    test::TempDir content;
    // A valid JSON array with a stray character after it, so a parser that stopped at the closing
    // bracket would miss the error.
    std::ofstream(content.Path() + "/categories.json") << "[]x";
    int exitCode = -1;
    RunProgram("--check-content " + content.Path(), "", exitCode);
    EXPECT_EQ(exitCode, 2);
    // The same bad content must stop an ordinary run as well as the check alone.
    RunProgram("--headless --frames 1 --content " + content.Path(), "", exitCode);
    EXPECT_EQ(exitCode, 2);
    // The project's own content has to pass, which also shows that the check does not fail on
    // everything.
    RunProgram("--check-content " + std::string(PELLMOOR_SOURCE_DIR) + "/content", "", exitCode);
    EXPECT_EQ(exitCode, 0);
}

} // namespace
} // namespace pellmoor
