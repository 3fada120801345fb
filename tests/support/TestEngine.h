// Shared test scaffolding: an engine with a private data folder, quiet log and fixed seed, plus a
// recorder component that writes down every hook call so tests can assert exact orders.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/FrameInput.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pellmoor::test {

// A fresh folder per call, removed when the returned object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

std::unique_ptr<Engine> MakeEngine(const std::string& dataDir, std::uint64_t seed = 1);

// Runs `count` empty headless frames.
void RunFrames(Engine& engine, int count);

// One frame's input that presses and releases at `point`, as a quick tap does.
FrameInput TapInput(Vec2 point);
// Taps the centre of `object` in the next frame. False when there is no object, it has no area on
// screen, or what took the press did not act on it.
bool Tap(Engine& engine, const SceneObject* object);

class Recorder : public Component {
public:
    std::string id;
    std::vector<std::string>* journal = nullptr;
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onCreate;

    void OnCreate() override;
    void OnEnable() override { Note("enable"); }
    void OnFirstRun() override { Note("firstrun"); }
    void OnUpdate() override;
    void OnDisable() override { Note("disable"); }
    void OnTeardown() override { Note("teardown"); }
    void OnAppQuit() override { Note("quit"); }

    void Note(const std::string& what) const {
        if (journal != nullptr) {
            journal->push_back(id + ":" + what);
        }
    }
};

} // namespace pellmoor::test
