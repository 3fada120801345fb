// What an image is drawn with: a shader name and its integer and float properties. A plain value:
// copying it gives an independent material, which is how a component derives its own drawing
// material from another without touching the original. The front end reads the stencil properties
// below; the rest are kept for whoever sets and reads them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace pellmoor {

// Stencil comparisons in the usual numbering of graphics APIs (0 turns the test off).
enum class CompareFunction : int {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

// Whether a pixel passes: (reference & readMask) compared with (stored & readMask), reference on
// the left. An unknown comparison number passes, as an unset one does.
bool StencilPasses(int comparison, int reference, int stored, int readMask);

namespace shader_property {
inline constexpr std::string_view kStencil = "_Stencil";         // reference value
inline constexpr std::string_view kStencilComp = "_StencilComp"; // a CompareFunction number
inline constexpr std::string_view kStencilReadMask = "_StencilReadMask";
} // namespace shader_property

class Material {
public:
    Material() = default;
    explicit Material(std::string shader) : m_Shader(std::move(shader)) {}

    const std::string& Shader() const { return m_Shader; }

    // A property holds one kind at a time; setting the other kind replaces it. Reading an integer
    // property as a float (or the other way round) converts it, truncating towards zero.
    void SetInt(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    int GetInt(std::string_view name, int fallback = 0) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasProperty(std::string_view name) const;

    friend bool operator==(const Material&, const Material&) = default;

private:
    std::string m_Shader;
    std::map<std::string, int, std::less<>> m_Ints;
    std::map<std::string, float, std::less<>> m_Floats;
};

// The material every image draws with unless it names its own: stencil test off (always passes).
const std::shared_ptr<const Material>& DefaultUiMaterial();

} // namespace pellmoor
