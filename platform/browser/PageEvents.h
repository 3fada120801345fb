// What the page's SDL has for the game beyond its frames: the renderer settings the page's canvas
// wants, and whether input waits in SDL's queue that the next frame will deliver.
// Dependencies: SDL2 (the page's build of it).
#pragma once

namespace pellmoor::browser {

// WebGL through SDL's GLES2 renderer, its draws batched.
void UsePageRenderer();

// A press, a key or typed text is queued for the next frame.
bool InputWaiting();

} // namespace pellmoor::browser
