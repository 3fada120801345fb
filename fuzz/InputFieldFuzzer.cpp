// Fuzzes input-field editing the way a keyboard reaches it: text and backspace events delivered by
// the engine's frame to the focused field, with IME compositions, focus changes and code setting the
// text in between. Input: a script of those steps (FuzzedDataProvider). Properties: nothing
// crashes; the text stays valid UTF-8; after every frame a limited field holds at most its limit in
// code points; a single-line field never holds a line break; the field never grows by more than
// what was typed in that frame.
#include "engine/core/Engine.h"
#include "engine/io/Utf8.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScene.h"

#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <string>

namespace {

using namespace pellmoor;

enum class Step : uint8_t {
    Type,
    Backspace,
    Compose,
    EndFrame,
    Unfocus,
    Focus,
    SetByCode,
    kMaxValue = SetByCode
};

Engine& SharedEngine() {
    static const std::unique_ptr<Engine> engine = [] {
        EngineOptions options;
        options.dataDir = fuzz::ScratchDir("input");
        options.echoLog = false;
        auto made = std::make_unique<Engine>(options);
        fuzz::RegisterFuzzScenes(*made);
        made->StartWithScene(fuzz::kSmallSceneIndex);
        return made;
    }();
    return *engine;
}

void CheckField(const InputField& field, size_t before, size_t typedBytes) {
    const std::string& text = field.Text();
    FUZZ_CHECK(IsValidUtf8(text), text);
    if (field.characterLimit > 0) {
        FUZZ_CHECK(CodePointCount(text) <= static_cast<size_t>(field.characterLimit), text);
    }
    if (!field.multiline) {
        FUZZ_CHECK(text.find_first_of("\r\n") == std::string::npos, text);
    }
    FUZZ_CHECK(text.size() <= before + typedBytes, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = SharedEngine();
    FuzzedDataProvider provider(data, size);
    InputField* field =
        engine.FindAllNamed(provider.ConsumeBool() ? "Notes" : "Field").front()->GetComponent<InputField>();
    field->multiline = provider.ConsumeBool();
    field->characterLimit = provider.ConsumeIntegralInRange<int>(0, 40);
    field->SetText("");
    engine.Ui().Focus(field);

    FrameInput input;
    size_t typedBytes = 0;
    size_t before = 0;
    for (int steps = 0; steps < 256 && provider.remaining_bytes() > 0; ++steps) {
        switch (provider.ConsumeEnum<Step>()) {
        case Step::Type: {
            std::string typed = provider.ConsumeRandomLengthString(48);
            typedBytes += typed.size();
            input.text.push_back({TextEvent::Kind::Text, std::move(typed)});
            break;
        }
        case Step::Backspace:
            input.text.push_back({TextEvent::Kind::Backspace, {}});
            break;
        case Step::Compose:
            input.composition = provider.ConsumeRandomLengthString(16);
            break;
        case Step::EndFrame:
            engine.Step(input);
            CheckField(*field, before, typedBytes);
            input = {};
            typedBytes = 0;
            before = field->Text().size();
            break;
        case Step::Unfocus:
            engine.Ui().Focus(nullptr);
            break;
        case Step::Focus:
            engine.Ui().Focus(field);
            break;
        case Step::SetByCode: {
            // Code only sets texts it holds as valid UTF-8 (content, translations, stored values), and
            // keeps line breaks out of single-line fields itself.
            std::string text = provider.ConsumeRandomLengthString(64);
            if (!field->multiline) {
                std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
            }
            if (IsValidUtf8(text)) {
                field->SetText(std::move(text));
                if (field->characterLimit > 0) {
                    FUZZ_CHECK(CodePointCount(field->Text()) <= static_cast<size_t>(field->characterLimit),
                               field->Text());
                }
                before = field->Text().size();
            }
            break;
        }
        }
    }
    engine.Step(input);
    CheckField(*field, before, typedBytes);
    return 0;
}
