/*
 * Stores a material's properties by name and evaluates the stencil comparison those properties
 * describe. Integers and floats live in two maps, and the setters keep a name in at most one of
 * them. The getters look in the map of their own kind first, then convert from the other, then use
 * the fallback.
 */
#include "engine/ui/Material.h"

#include <cmath>

namespace pellmoor {

bool StencilPasses(int comparison, int reference, int stored, int readMask) {
    // Only the bits in readMask count: reference 257 and stored 1 under mask 255 both become 1, so
    // Equal passes.
    const int a = reference & readMask;
    const int b = stored & readMask;
    switch (static_cast<CompareFunction>(comparison)) {
    case CompareFunction::Never:
        return false;
    case CompareFunction::Less:
        return a < b;
    case CompareFunction::Equal:
        return a == b;
    case CompareFunction::LessEqual:
        return a <= b;
    case CompareFunction::Greater:
        return a > b;
    case CompareFunction::NotEqual:
        return a != b;
    case CompareFunction::GreaterEqual:
        return a >= b;
    case CompareFunction::Disabled:
    case CompareFunction::Always:
        return true;
    }
    return true;
}

void Material::SetInt(std::string_view name, int value) {
    // The other kind is erased first; a name left in both maps would read differently through
    // GetInt and GetFloat.
    if (auto it = m_Floats.find(name); it != m_Floats.end()) {
        m_Floats.erase(it);
    }
    if (auto it = m_Ints.find(name); it != m_Ints.end()) {
        it->second = value;
    } else {
        m_Ints.emplace(std::string(name), value);
    }
}

void Material::SetFloat(std::string_view name, float value) {
    if (auto it = m_Ints.find(name); it != m_Ints.end()) {
        m_Ints.erase(it);
    }
    if (auto it = m_Floats.find(name); it != m_Floats.end()) {
        it->second = value;
    } else {
        m_Floats.emplace(std::string(name), value);
    }
}

int Material::GetInt(std::string_view name, int fallback) const {
    if (auto it = m_Ints.find(name); it != m_Ints.end()) {
        return it->second;
    }
    if (auto it = m_Floats.find(name); it != m_Floats.end()) {
        // A float outside the int range (or not a number) is no integer at all.
        const float value = it->second;
        constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
        // The check comes before the cast because converting an out-of-range float to int is
        // undefined. -3.7 gives -3, while 3e9 and NaN give the fallback.
        return std::isfinite(value) && std::fabs(value) <= kLimit ? static_cast<int>(value) : fallback;
    }
    return fallback;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    if (auto it = m_Floats.find(name); it != m_Floats.end()) {
        return it->second;
    }
    if (auto it = m_Ints.find(name); it != m_Ints.end()) {
        // Large integers can lose precision here: 16777217 becomes 16777216.
        return static_cast<float>(it->second);
    }
    return fallback;
}

bool Material::HasProperty(std::string_view name) const {
    return m_Ints.find(name) != m_Ints.end() || m_Floats.find(name) != m_Floats.end();
}

const std::shared_ptr<const Material>& DefaultUiMaterial() {
    // Immutable and shared by every engine in the process: nobody can change it through a read.
    static const std::shared_ptr<const Material> material = [] {
        auto made = std::make_shared<Material>("UI/Default");
        made->SetInt(shader_property::kStencil, 0);
        // With Always, the count stored in the stencil has no effect on the result.
        made->SetInt(shader_property::kStencilComp, static_cast<int>(CompareFunction::Always));
        made->SetInt(shader_property::kStencilReadMask, 255);
        return made;
    }();
    return material;
}

} // namespace pellmoor
