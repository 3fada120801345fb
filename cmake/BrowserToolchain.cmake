# The browser build's libraries: SDL2 and its companions built for WebAssembly by
# scripts/web-deps.sh (PELLMOOR_WEB_DEPS names their prefix), the JSON library's headers from the
# machine, no threads and no libcurl. What reaches for threads, dlopen, fontconfig or libcurl is in
# files named for the desktop, with the page's own beside them where it needs one (CMakeLists.txt).
set(PELLMOOR_WEB_DEPS "" CACHE PATH "Prefix of the WebAssembly libraries that scripts/web-deps.sh builds")
if(NOT EXISTS "${PELLMOOR_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "PELLMOOR_WEB_DEPS must name the prefix scripts/web-deps.sh prints")
endif()

# Exceptions are off by default in this toolchain (a throw aborts); the JSON library throws. The
# browser's own exceptions, not the JavaScript emulation: that one sends every call that may throw
# out through a JavaScript wrapper and back, and makes the program 0.27 MB larger.
add_compile_options(-fwasm-exceptions)
# Its compiler warns that the experimental coroutine names it needs are going away; they are what it has.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
# The standard header this toolchain's library lacks.
include_directories(SYSTEM ${CMAKE_CURRENT_SOURCE_DIR}/platform/browser/compat)

# The JSON library is header-only: its folder alone, never the machine's whole include tree.
find_path(PELLMOOR_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_json_dir ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${_json_dir})
file(CREATE_LINK ${PELLMOOR_JSON_HEADERS}/nlohmann ${_json_dir}/nlohmann SYMBOLIC)
add_library(pellmoor_browser_json INTERFACE)
target_include_directories(pellmoor_browser_json SYSTEM INTERFACE ${_json_dir})
set(PELLMOOR_JSON pellmoor_browser_json)
set(PELLMOOR_THREADS "")
set(PELLMOOR_TRANSFERS "")

foreach(_lib SDL2 freetype SDL2_ttf SDL2_image SDL2_mixer)
  add_library(pellmoor_web_${_lib} STATIC IMPORTED)
  set_target_properties(pellmoor_web_${_lib} PROPERTIES IMPORTED_LOCATION ${PELLMOOR_WEB_DEPS}/lib/lib${_lib}.a)
endforeach()
add_library(pellmoor_browser_sdl INTERFACE)
target_include_directories(pellmoor_browser_sdl SYSTEM INTERFACE ${PELLMOOR_WEB_DEPS}/include/SDL2
                                                                  ${PELLMOOR_WEB_DEPS}/include)
target_link_libraries(pellmoor_browser_sdl INTERFACE pellmoor_web_SDL2_ttf pellmoor_web_freetype
                      pellmoor_web_SDL2_image pellmoor_web_SDL2_mixer pellmoor_web_SDL2)
set(PELLMOOR_SDL_LIBS pellmoor_browser_sdl)

