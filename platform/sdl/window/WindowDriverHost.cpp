// The driver host of WindowDriverHost.h: frames and pictures through the window.
// Dependencies: the window front end of this folder.
#include "platform/sdl/window/WindowDriverHost.h"

#include "platform/sdl/window/GameWindow.h"

namespace pellmoor::sdl {

void WindowDriverHost::RunFrame(const FrameInput& input) {
    m_Window.RunFrame(input);
}

std::optional<std::string> WindowDriverHost::Screenshot(const std::string& path) {
    return m_Window.SavePng(path);
}

} // namespace pellmoor::sdl
