/*
 * Builds the share dialog from ordinary scene objects: Share records the call, destroys a sheet
 * still open, then assembles scrim, sheet, texts and buttons under one root. The button callbacks
 * run long after Share has returned, so they hold copies of the strings and handles to the
 * objects, and look a handle up before using it. They reach the engine and the clipboard through
 * `this`, so this object must outlive the sheets it opens.
 */
#include "platform/share/SimulatedShareSheet.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/Widgets.h"
#include "platform/device/Device.h"
#include "platform/share/Clipboard.h"

#include <array>
#include <memory>
#include <nlohmann/json.hpp>

namespace pellmoor {

namespace {

// Above the ad overlays, with the other system dialogs.
constexpr int kShareSheetSortOrder = 10020;
// Also the distance of the rise: pushed down by 520, the sheet's top edge starts exactly at the
// canvas's bottom edge.
constexpr float kSheetHeight = 520.0f;
constexpr float kSheetInset = 40.0f; // the texts' margin at the sheet's sides
// The sheet reaches this far below the canvas, so its rounded lower corners never show.
constexpr float kBelowEdge = 40.0f;

// An alpha of 140 out of 255 is about 55 percent, so the game stays visible, dimmed, behind the
// sheet.
constexpr Color kScrim = Color{0, 0, 0, 140};
constexpr Color kSheet = Color::Hex(0xF4F5FA);
constexpr Color kInk = Color::Hex(0x1B1F33);
constexpr Color kInkMuted = Color::Hex(0x4A506E);
constexpr Color kWell = Color::Hex(0xE2E5F0);
constexpr Color kGrip = Color::Hex(0xC9CDDB);
constexpr Color kAction = Color::Hex(0x3E63DD);
constexpr Color kCloseDisc = Color::Hex(0x5B6180);

struct ControlTexts {
    const char* copy;
    const char* copied;
};

// Looks for an exact match on the device's language name. Without a device, or with a language
// that has no row, the English texts of row 0 are used.
ControlTexts TextsFor(const Engine& engine) {
    struct Row {
        const char* language;
        ControlTexts texts;
    };
    static constexpr std::array<Row, 6> kRows{{{"English", {"Copy", "Copied"}},
                                               {"Spanish", {"Copiar", "Copiado"}},
                                               {"Portuguese", {"Copiar", "Copiado"}},
                                               {"German", {"Kopieren", "Kopiert"}},
                                               {"French", {"Copier", "Copié"}},
                                               {"Italian", {"Copia", "Copiato"}}}};
    const Device* device = engine.Service<Device>();
    const std::string language = device != nullptr ? device->SystemLanguage() : std::string("English");
    for (const Row& row : kRows) {
        if (language == row.language) {
            return row.texts;
        }
    }
    return kRows[0].texts;
}

// The fade is done at 0.2 seconds, a little before the slide ends at 0.28. The track named "Sheet"
// depends on the child's name in Share, so the two must be renamed together.
ClipPtr RiseClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Rise";
    clip->Track("", AnimProperty::Alpha, {{0.0, 0.0f}, {0.2, 1.0f, Ease::EaseOut}});
    clip->Track("Sheet", AnimProperty::OffsetY, {{0.0, kSheetHeight}, {0.28, 0.0f, Ease::EaseOut}});
    return clip;
}

} // namespace

void SimulatedShareSheet::Share(const ShareRequest& request) {
    m_Engine.ServiceCalls().Record("share", "Share", {{"title", request.Title()}, {"text", request.Text()}});
    // The handle gives null once the player has closed the earlier sheet, so it is not destroyed
    // twice.
    if (SceneObject* old = m_Open.Get()) {
        m_Engine.Destroy(old);
    }
    const ControlTexts texts = TextsFor(m_Engine);

    SceneObject* root = m_Engine.CreateObject("ShareSheet");
    m_Engine.MarkSurviving(root);
    root->SetSortOrder(kShareSheetSortOrder);
    root->Layout() = RectTransform::Fill();
    // The scrim takes the presses meant for the game while the sheet is up.
    AddImage(root, kScrim, 0.0f, true);
    auto* rise = root->AddComponent<Animation>();
    rise->AddClip(RiseClip());
    rise->playAutomatically = true;
    // Remembered so that the next Share can find and replace this sheet.
    m_Open = Handle<SceneObject>(root);

    // Anchored to the bottom edge at full width. The offsets of -520 and +40 make the rect 560
    // tall, of which 520 lies on the canvas.
    SceneObject* sheet = MakeChild(m_Engine, root, "Sheet",
                                   {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -kSheetHeight}, {0.0f, kBelowEdge}});
    AddImage(sheet, kSheet, 32.0f, true);
    AddImage(MakeChild(m_Engine, sheet, "Grip", RectTransform::Box({0.5f, 0.0f}, {72, 8}, {0, 20})), kGrip,
             4.0f);
    AddLabel(MakeChild(m_Engine, sheet, "Title", Band(44, 104, 110)), request.Title(), 38.0f, true, kInk)
        ->wrap = false;

    SceneObject* well = MakeChild(m_Engine, sheet, "Text", Band(124, 294, kSheetInset));
    AddImage(well, kWell, 20.0f);
    Label* text = AddLabel(MakeChild(m_Engine, well, "Label", RectTransform::Fill(22)), request.Text(), 28.0f,
                           false, kInkMuted);
    text->align = TextAlign::Left;

    SceneObject* copy =
        MakeChild(m_Engine, sheet, "Copy", RectTransform::Box({0.5f, 0.0f}, {340, 92}, {0, 384}));
    // The radius of 46 is half the height of 92, which makes the button's ends full half circles.
    AddImage(copy, kAction, 46.0f, true);
    Label* copyLabel = AddLabel(MakeChild(m_Engine, copy, "Label", RectTransform::Fill(10)), texts.copy,
                                34.0f, true, Color{255, 255, 255, 255});
    copyLabel->wrap = false;
    // The text is copied because the request may be gone by the time of the press, and the label
    // is held by handle because the sheet may be.
    copy->AddComponent<Button>()->AddListener([this, shared = request.Text(),
                                               label = Handle<Label>(copyLabel),
                                               copied = std::string(texts.copied)] {
        if (m_Clipboard == nullptr) {
            m_Engine.GetLog().Warning("Nothing was copied: this platform offers no clipboard");
            return;
        }
        if (!m_Clipboard->SetText(shared)) {
            return; // the clipboard has said why
        }
        // Reached only after the clipboard took the text, so the label does not claim a copy that
        // failed.
        if (Label* live = label.Get()) {
            live->text = copied;
        }
    });

    SceneObject* close =
        MakeChild(m_Engine, sheet, "Close", RectTransform::Box({1.0f, 0.0f}, {88, 88}, {-64, 74}));
    // Half of 88, so the square box is drawn as a disc.
    AddImage(close, kCloseDisc, 44.0f, true);
    AddImage(MakeChild(m_Engine, close, "Icon", RectTransform::Fill(26)), Color{})->sprite = "close";
    // Bound to this sheet's own root and not to m_Open, so a late call cannot close a newer sheet.
    // A second call finds the handle empty and does nothing.
    const auto dismiss = [this, link = Handle<SceneObject>(root)] {
        if (SceneObject* live = link.Get()) {
            m_Engine.Destroy(live);
        }
    };
    close->AddComponent<Button>()->AddListener(dismiss);
    // The system's sheet goes away with the back key as well as with its close control.
    m_Engine.ClaimBackKey(*root, dismiss);
}

} // namespace pellmoor
