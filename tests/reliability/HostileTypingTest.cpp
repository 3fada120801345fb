// Hostile typed text through the path a keyboard takes: the driver's `type` (a text event in the
// frame, delivered to the focused field), backspace events, the driver's JSON answer and the
// software renderer drawing the field. Control characters are kept as typed (a single-line field
// drops only line breaks) and drawn without harm; emoji count as the code points they are, and a
// limit never cuts one in half; a chunk that is not valid UTF-8 is dropped whole. Nothing crashes,
// and every answer is one line of valid JSON. Last, the same texts posted on the comment board of
// the real program.
#include "engine/driver/Driver.h"
#include "engine/driver/HeadlessHost.h"
#include "engine/io/Utf8.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/render/SoftwareCanvas.h"
#include "tests/reliability/support/GameProcess.h"
#include "tests/support/TestEngine.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace pellmoor {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kLimit = 20;

class HostileTypingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine->RegisterScene(0, "Typing", [](Engine& e) {
            SceneObject* canvas = e.CreateObject("Canvas");
            canvas->AddComponent<Image>()->color = Color{20, 26, 51, 255};
            const auto field = [&](const char* name, float y) {
                SceneObject* object = e.CreateObject(name, canvas);
                object->Layout() = RectTransform::Box({0.5f, 0.0f}, {640.0f, 200.0f}, {0.0f, y});
                object->AddComponent<Image>()->color = Color{42, 51, 102, 255};
                return object->AddComponent<InputField>();
            };
            field("Field", 300.0f)->characterLimit = kLimit;
            field("Notes", 700.0f)->multiline = true;
        });
        engine->StartWithScene(0);
        host.SetScreenshotter([this](const std::string& path) { return canvas.SavePng(*engine, path); });
    }

    // Sends one driver line and checks the answer survives the trip as one JSON line.
    Json Run(const std::string& line) {
        const std::string sent = Driver::Serialize(driver.Execute(line));
        EXPECT_EQ(sent.find('\n'), std::string::npos);
        const Json answer = Json::parse(sent, nullptr, false);
        EXPECT_TRUE(answer.is_object()) << sent;
        return answer;
    }

    InputField& Field(const char* name) {
        return *engine->FindAllNamed(name).front()->GetComponent<InputField>();
    }

    void Backspace(int times) {
        FrameInput input;
        for (int i = 0; i < times; ++i) {
            input.text.push_back({TextEvent::Kind::Backspace, {}});
        }
        engine->Step(input);
    }

    test::TempDir dir;
    std::unique_ptr<Engine> engine = test::MakeEngine(dir.Path());
    HeadlessHost host{*engine};
    Driver driver{*engine, host};
    sdl::SoftwareCanvas canvas{std::string(PELLMOOR_SOURCE_DIR) + "/content"};
};

TEST_F(HostileTypingTest, EachHostileTextEndsAsTheTableSays) {
    struct Case {
        const char* name;
        const char* field;
        std::string before; // set by code first
        std::string typed;
        std::string after;
    };
    const std::string family =
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"; // 5 code points
    const Case cases[] = {
        {"control characters stay as typed", "Field", "", "a\x01z\x1b[31mc\x7f\tb", "a\x01z\x1b[31mc\x7f\tb"},
        {"line breaks leave a single-line field", "Field", "", "one\r\ntwo\rthree", "onetwothree"},
        {"line breaks stay in a multi-line field", "Notes", "", "one\r\ntwo", "one\r\ntwo"},
        {"emoji with a skin tone and a family", "Field", "",
         "\xF0\x9F\x8E\x89\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" + family,
         "\xF0\x9F\x8E\x89\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" + family},
        {"emoji past the limit are cut between code points", "Field", std::string(18, 'x'),
         "\xF0\x9F\x8E\x89\xF0\x9F\x8E\x89\xF0\x9F\x8E\x89",
         std::string(18, 'x') + "\xF0\x9F\x8E\x89\xF0\x9F\x8E\x89"},
        {"a lone continuation byte is dropped whole", "Field", "ok",
         "ab\x80"
         "cd",
         "ok"},
        {"an overlong slash is dropped whole", "Field", "ok", "\xC0\xAF", "ok"},
        {"a UTF-16 surrogate is dropped whole", "Notes", "ok", "\xED\xA0\x80", "ok"},
        {"a sequence cut short is dropped whole", "Notes", "ok", "abc\xE2\x82", "ok"},
        {"bytes that never start UTF-8 are dropped whole", "Notes", "ok", "\xFF\xFE", "ok"},
    };
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputField& field = Field(c.field);
        field.SetText(c.before);
        const Json answer = Run(std::string("type ") + c.field + " " + c.typed);
        ASSERT_EQ(answer["ok"], true) << answer.dump();
        EXPECT_EQ(field.Text(), c.after);
        EXPECT_TRUE(IsValidUtf8(field.Text()));
        EXPECT_LE(CodePointCount(Field("Field").Text()), static_cast<size_t>(kLimit));
        EXPECT_EQ(Run("get " + std::string(c.field))["object"]["text"], c.after);
        const std::string png = dir.Path() + "/shot" + std::to_string(shot++) + ".png";
        EXPECT_EQ(Run("screenshot " + png)["ok"], true);
        EXPECT_TRUE(std::filesystem::exists(png));
    }
}

TEST_F(HostileTypingTest, BackspaceTakesWholeCodePointsOffTheEnd) {
    InputField& field = Field("Notes");
    ASSERT_EQ(Run("type Notes Zo\xC3\xAB\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD")["ok"], true);
    Backspace(1); // the skin tone, a code point of its own
    EXPECT_EQ(field.Text(), "Zo\xC3\xAB\xF0\x9F\x91\x8D");
    Backspace(2);
    EXPECT_EQ(field.Text(), "Zo");
    Backspace(5); // more presses than text
    EXPECT_EQ(field.Text(), "");
    // Text set by code that ends in a broken sequence loses one byte a press, never more.
    field.SetText("ab\xE2\x82");
    Backspace(1);
    EXPECT_EQ(field.Text(), "ab\xE2");
    EXPECT_EQ(Run("get Notes")["ok"], true);
}

TEST(HostileTypingRealProgramTest, TheCommentBoardPostsHostileTextAndPlaysOn) {
    test::TempDir dir;
    test::GameLaunch launch;
    launch.dataDir = dir.Path() + "/data";
    launch.extraArgs = {"--start-scene", "1"};
    test::GameProcess game(launch);
    const auto ask = [&](const std::string& command) { return game.Ask(command).value_or(nlohmann::json()); };
    for (const char* step : {"frames 30", "tap Category_STANDARD", "frames 121", "tap Choice2", "frames 60",
                             "tap CommentsButton", "frames 20", "tap WriteComment", "frames 20"}) {
        ASSERT_EQ(ask(step)["ok"], true) << step;
    }
    const std::string name = "Zo\xC3\xAB\x01\x1b[31m \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";
    EXPECT_EQ(ask("type userField " + name)["text"], name);
    EXPECT_EQ(ask("type CommentField \xFF\xFE")["text"], "");
    const std::string comment = "Blue \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9 \x7F\tok";
    EXPECT_EQ(ask("type CommentField " + comment)["text"], comment);
    EXPECT_EQ(ask("tap SubmitComment")["acted"], true);
    EXPECT_EQ(ask("frames 30")["ok"], true);
    EXPECT_EQ(ask("get Content/Comment/UsernameTxt")["object"]["text"], name);
    EXPECT_EQ(ask("get Content/Comment/CommentTxt")["object"]["text"], comment);
    EXPECT_EQ(ask("screenshot " + dir.Path() + "/board.png")["ok"], true);
    EXPECT_EQ(ask("quit")["ok"], true);
    EXPECT_EQ(game.Finish(), 0);
}

} // namespace
} // namespace pellmoor
