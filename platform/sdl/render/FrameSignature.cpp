// The digest of FrameSignature.h: every drawn fact, in draw order, mixed in a word at a time.
// No SDL.
#include "platform/sdl/render/FrameSignature.h"

#include "engine/core/Engine.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/window/CanvasMapping.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace pellmoor::sdl {

namespace {

class Digest {
public:
    // A word at a time: the digest runs over every visible object in every frame, still ones too.
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= sizeof(std::uint64_t); size -= sizeof(std::uint64_t), bytes += sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, bytes, sizeof word);
            Mix(word);
        }
        if (size > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes, size);
            Mix(word);
        }
    }
    template <class T>
    void Value(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof value);
    }
    // Length first, so "ab" + "c" and "a" + "bc" differ.
    void Text(std::string_view text) {
        Value(text.size());
        Bytes(text.data(), text.size());
    }
    // Whole, as neither has padding whose bytes could differ between equal values.
    void Rect(const RectF& rect) {
        static_assert(sizeof rect == 4 * sizeof rect.x);
        Bytes(&rect, sizeof rect);
    }
    void Paint(const Color& color) {
        static_assert(sizeof color == 4 * sizeof color.r);
        Bytes(&color, sizeof color);
    }
    std::uint64_t Result() const { return m_Value; }

private:
    // Multiply and fold, so every bit of a word reaches every bit of the value.
    void Mix(std::uint64_t word) {
        m_Value = (m_Value ^ word) * 0xBF58476D1CE4E5B9ull;
        m_Value ^= m_Value >> 31;
    }

    std::uint64_t m_Value = 0xCBF29CE484222325ull;
};

void AddImage(Digest& d, const Image& image) {
    d.Value('I');
    d.Text(image.sprite);
    d.Paint(image.color);
    d.Value(image.cornerRadius);
    d.Value(image.preserveAspect);
    // As the renderer reads it: with the stencil test of the masks around the image.
    const std::shared_ptr<const Material> material = image.MaterialForRendering();
    if (material == DefaultUiMaterial()) {
        d.Value('D'); // what most images draw with, and it never changes
        return;
    }
    d.Text(material->Shader());
    d.Value(material->GetInt(shader_property::kStencilComp, static_cast<int>(CompareFunction::Always)));
    d.Value(material->GetInt(shader_property::kStencil, 0));
    d.Value(material->GetInt(shader_property::kStencilReadMask, 255));
}

void AddLabel(Digest& d, const Label& label) {
    d.Value('L');
    d.Text(label.text);
    d.Value(label.fontSize);
    d.Paint(label.color);
    d.Value(label.bold);
    d.Value(label.align);
    d.Value(label.valign);
    d.Value(label.wrap);
    d.Value(label.minFontSize);
}

void AddField(Digest& d, const InputField& field, double time) {
    d.Value('F');
    d.Text(field.Text());
    d.Text(field.Composition());
    d.Text(field.placeholder);
    d.Value(field.fontSize);
    d.Paint(field.textColor);
    d.Paint(field.placeholderColor);
    d.Value(field.multiline);
    const bool focused = field.IsFocused();
    d.Value(focused);
    if (focused) {
        const bool caretOn = std::fmod(time, 2 * kCaretBlinkHalfPeriod) < kCaretBlinkHalfPeriod;
        d.Value(caretOn);
    }
}

} // namespace

std::uint64_t VisitDigest(const UiVisit& visit, double time) {
    Digest d;
    d.Rect(visit.rect);
    d.Value(visit.alpha);
    d.Value(visit.rotation);
    d.Value(visit.clip.has_value());
    if (visit.clip) {
        d.Rect(*visit.clip);
    }
    bool drawn = false;
    for (const auto& component : visit.object.Components()) {
        Component* c = component.get();
        if (!c->IsActiveAndEnabled()) {
            continue;
        }
        if (const auto* image = c->As<Image>()) {
            AddImage(d, *image);
            drawn = true;
        } else if (const auto* label = c->As<Label>()) {
            AddLabel(d, *label);
            drawn = true;
        } else if (const auto* field = c->As<InputField>()) {
            AddField(d, *field, time);
            drawn = true;
        } else if (const auto* mask = c->As<Mask>()) {
            d.Value('M');
            d.Value(mask->showMaskGraphic);
            drawn = true;
        }
    }
    // Sprites, text and masks are made at the unanimated size, so it shapes the picture as well.
    if (drawn) {
        d.Rect(visit.layout);
    }
    return d.Result();
}

std::uint64_t FrameSignature(Engine& engine, const CanvasMapping& mapping, FrameWalk* walk) {
    Digest d;
    d.Rect(mapping.CanvasInPixels());
    d.Value(mapping.Scale());
    const double time = engine.Time();
    if (walk != nullptr) {
        walk->visits.clear();
        walk->digests.clear();
    }
    engine.Ui().ForEachVisible([&](const UiVisit& visit) {
        const std::uint64_t digest = VisitDigest(visit, time);
        d.Value(digest);
        if (walk != nullptr) {
            walk->visits.push_back(visit);
            walk->digests.push_back(digest);
        }
    });
    return d.Result();
}

} // namespace pellmoor::sdl
