// The automation driver: one command a line in, one JSON answer a line out. Outside tests drive the
// headless game through it, so its commands and answers are a contract (docs/driver.md).
#pragma once

#include "engine/core/FrameInput.h"
#include "engine/ui/UiSystem.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellmoor {

class Engine;
class SceneObject;

// What the driver needs from the front end it runs in.
class DriverHost {
public:
    virtual ~DriverHost() = default;
    virtual void RunFrame(const FrameInput& input) = 0;
    // Writes the current frame to a PNG; an error text when it cannot.
    virtual std::optional<std::string> Screenshot(const std::string& path) = 0;
};

// A TARGET resolved: exactly one object, or an error naming what matched.
struct TargetMatch {
    SceneObject* object = nullptr;
    std::string error;
};
TargetMatch ResolveTarget(const Engine& engine, std::string_view target);

nlohmann::ordered_json DescribeObject(const Engine& engine, const SceneObject& object, bool withChildren);

class Driver {
public:
    Driver(Engine& engine, DriverHost& host) : m_Engine(engine), m_Host(host) {}

    nlohmann::ordered_json Execute(std::string_view line);
    // One answer as the single line the protocol sends.
    static std::string Serialize(const nlohmann::ordered_json& answer);
    bool Finished() const { return m_Finished; }

private:
    nlohmann::ordered_json RunFrames(const FrameInput& input, unsigned long long count);
    // Where a press on a target lands, or the answer that says why it cannot land there.
    struct Press {
        std::optional<nlohmann::ordered_json> refusal;
        SceneObject* object = nullptr;
        Vec2 centre;
        HitResult hit;
    };
    Press PressOn(std::string_view target);
    nlohmann::ordered_json Tap(std::string_view target);
    nlohmann::ordered_json Drag(std::string_view rest);
    nlohmann::ordered_json Type(std::string_view rest);
    nlohmann::ordered_json Dump() const;
    nlohmann::ordered_json Clock() const;

    Engine& m_Engine;
    DriverHost& m_Host;
    bool m_Finished = false;
};

} // namespace pellmoor
