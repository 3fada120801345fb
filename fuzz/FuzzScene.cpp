/*
 * Builds two small scenes for fuzz targets and manages their scratch folders. The scenes lead to
 * each other by index through their "Next" and "Back" buttons, so RegisterFuzzScenes registers
 * both. Between them they hold buttons, text fields, an animation, a scrolling list, a hidden
 * panel and objects that share a name. ScratchDir records each folder it makes, and a single exit
 * handler removes them all.
 */
#include "fuzz/FuzzScene.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/ui/Widgets.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace pellmoor::fuzz {

namespace {

namespace fs = std::filesystem;

// Never destroyed: the exit handler that empties the folders may run after static destructors.
std::vector<std::string>& ScratchDirs() {
    static auto* dirs = new std::vector<std::string>;
    return *dirs;
}

void RemoveScratchDirs() {
    for (const std::string& dir : ScratchDirs()) {
        // Errors are dropped so that one folder that can't be removed doesn't keep the rest from
        // being tried.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
}

SceneObject* MakeButton(Engine& engine, SceneObject* parent, const char* name, float y,
                        std::function<void()> onClick) {
    SceneObject* object = engine.CreateObject(name, parent);
    object->Layout() = RectTransform::Box({0.5f, 0.0f}, {400.0f, 100.0f}, {0.0f, y});
    object->AddComponent<Image>()->cornerRadius = 24.0f;
    object->AddComponent<Button>()->AddListener(std::move(onClick));
    SceneObject* caption = engine.CreateObject("Label", object);
    caption->AddComponent<Label>()->text = name;
    return object;
}

// Returns the field rather than its object, so the caller can set limits and flags on it directly.
InputField* MakeField(Engine& engine, SceneObject* parent, const char* name, float y) {
    SceneObject* object = engine.CreateObject(name, parent);
    object->Layout() = RectTransform::Box({0.5f, 0.0f}, {600.0f, 90.0f}, {0.0f, y});
    object->AddComponent<Image>();
    return object->AddComponent<InputField>();
}

void BuildSmall(Engine& engine) {
    SceneObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Image>()->color = Color{20, 26, 51, 255};

    SceneObject* message = engine.CreateObject("Message", canvas);
    message->Layout() = RectTransform::Box({0.5f, 0.0f}, {640.0f, 100.0f}, {0.0f, 80.0f});
    auto* label = message->AddComponent<Label>();
    label->text = "Ready";
    auto* animation = message->AddComponent<Animation>();
    auto pop = std::make_shared<AnimationClip>();
    pop->name = "pop";
    pop->length = 0.3;
    // Grows the label from 0.85 to full scale over the clip's 0.3 seconds; the event below fires
    // at the very end.
    pop->Track("", AnimProperty::Scale, {{0.0, 0.85f}, {0.3, 1.0f, Ease::EaseOut}});
    pop->Event(0.3, "NoSuchOperation", "ignored");
    animation->AddClip(pop);
    animation->SetDefaultClip("pop");
    animation->playAutomatically = true;

    // The button's handler keeps a handle, not the raw pointer, and does nothing when Get returns
    // null.
    const Handle<Label> target(label);
    MakeButton(engine, canvas, "Play", 220.0f, [target] {
        if (Label* shown = target.Get()) {
            shown->text = shown->text == "Ready" ? "Played" : "Ready";
        }
    });
    MakeButton(engine, canvas, "Next", 340.0f, [&engine] { engine.LoadScene(kOtherSceneIndex); });

    InputField* field = MakeField(engine, canvas, "Field", 460.0f);
    field->characterLimit = kFieldLimit;
    field->placeholder = "Write here";
    InputField* notes = MakeField(engine, canvas, "Notes", 570.0f);
    notes->multiline = true;
    // A field that refuses input: InsertText and Backspace return early while it isn't
    // interactable.
    MakeField(engine, canvas, "Locked", 680.0f)->interactable = false;

    // A list inside a scroll view, as the comment board has.
    SceneObject* list = engine.CreateObject("List", canvas);
    list->Layout() = RectTransform::Box({0.5f, 0.0f}, {600.0f, 240.0f}, {0.0f, 860.0f});
    auto* scroll = list->AddComponent<ScrollView>();
    SceneObject* content = engine.CreateObject("Content", list);
    content->Layout() = RectTransform::Stretch({0.0f, 1.0f}, {1.0f, 1.0f});
    auto* layout = content->AddComponent<VerticalLayout>();
    for (const char* item : {"Item", "Item", "Item"}) {
        SceneObject* row = engine.CreateObject(item, content);
        // The offsets 0 to 120 give the row its height, which Arrange reads before placing it.
        row->Layout() = RectTransform::Stretch({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 120.0f});
        row->AddComponent<Label>()->text = item;
    }
    // Arrange measures the children present at the call, so it comes after the rows are made.
    // Three rows of 120 with the default spacing and padding make the content 424 high, more than
    // the list's 240, so there is something to scroll.
    layout->Arrange();
    scroll->content = Handle<SceneObject>(content);

    // Hidden until "Show" is tapped; its Close hides it again.
    SceneObject* panel = engine.CreateObject("Panel", canvas);
    panel->Layout() = RectTransform::Fill(40.0f);
    panel->AddComponent<Image>()->color = Color{0, 0, 0, 200};
    const Handle<SceneObject> panelHandle(panel);
    MakeButton(engine, panel, "Close", 640.0f, [panelHandle] {
        if (SceneObject* shown = panelHandle.Get()) {
            shown->SetActive(false);
        }
    });
    panel->SetActive(false);
    MakeButton(engine, canvas, "Show", 1180.0f, [panelHandle] {
        if (SceneObject* shown = panelHandle.Get()) {
            shown->SetActive(true);
        }
    });

    // Two siblings with the same name, so that a lookup by name meets more than one match.
    engine.CreateObject("Twin", canvas);
    engine.CreateObject("Twin", canvas);
}

void BuildOther(Engine& engine) {
    SceneObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Image>();
    MakeButton(engine, canvas, "Back", 400.0f, [&engine] { engine.LoadScene(kSmallSceneIndex); });
    MakeButton(engine, canvas, "Quit", 600.0f, [&engine] { engine.Quit(); });
}

} // namespace

std::string ScratchDir(std::string_view name) {
    std::error_code error;
    // Prefers /dev/shm, which Linux keeps in memory, and falls back to the system's temporary
    // folder.
    const fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / ("pellmoor-" + std::string(name) + "-XXXXXX")).string();
    // mkdtemp creates the folder and writes its unique name over the X's in place, so `pattern`
    // holds the real path from here on. Without a folder the run can't go on, hence the abort.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    static std::once_flag registered;
    // Registered once however many folders are made; the handler goes through the whole list at
    // exit.
    std::call_once(registered, [] { std::atexit(RemoveScratchDirs); });
    ScratchDirs().push_back(pattern);
    return pattern;
}

// Removes what the folder holds but keeps the folder, so its path can be used again.
void EmptyDir(const std::string& dir) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored)) {
        fs::remove_all(entry.path(), ignored);
    }
}

void RegisterFuzzScenes(Engine& engine) {
    engine.RegisterScene(kSmallSceneIndex, "Small", BuildSmall);
    engine.RegisterScene(kOtherSceneIndex, "Other", BuildOther);
}

} // namespace pellmoor::fuzz
