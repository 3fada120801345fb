# The lines between the layers, checked over every shipped source file:
#   cmake -DSOURCE_DIR=<root> -P cmake/LayerCheck.cmake
# The include roots of each layer (CMakeLists.txt) already keep a file from reaching a layer it
# does not link; this also covers the outside libraries, whose headers sit on the compiler's own
# path, and the files that one platform's build never compiles.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR must name the tree to check")
endif()

# Files under <folders> must not include <includes>, unless they are under <except>. Regular
# expressions on paths from the root; ";" and "|" do not appear in them, "," separates fields.
set(_rules
  "^engine/,^(game|platform|app|tests)/,,the engine sees nothing of the platform or the game"
  "^game/,^(platform/(sdl|curl|browser)|app|tests)/,,the game sees the engine and the platform's interfaces only"
  "^platform/,^(game|app|tests)/,,the platform sees nothing of the game or the programs"
  "^platform/,^platform/browser/,^platform/browser/,the desktop's layers never reach the page's"
  "^app/,^tests/,,the program ships no test code"
  "^,^SDL.*\\.h$,^platform/(sdl|browser)/,only the window layers see SDL"
  "^,^SDL2/,^platform/(sdl|browser)/,only the window layers see SDL"
  "^,^curl/,^platform/curl/,only the transfer code sees libcurl"
  "^,^emscripten,^(platform/browser|app/page)/,only the page sees the browser's toolchain"
  "^,^fontconfig/,^platform/sdl/,only the window layer looks fonts up")

# The game's subsystems, lowest first: a file in one includes only its own folder and those listed
# before it (besides what the lines above allow). The remote configuration fills fields of the ads
# and the engagement; the scene flow and the launch (game/play) call into all of those; the
# contributions build on play; the scene builders sit on top. A folder not listed is a fault, so a
# new subsystem takes its place in the order when it is made.
set(_game_order content localisation audio ads engagement config play contributions scenes)

file(GLOB_RECURSE _files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/engine/* ${SOURCE_DIR}/game/* ${SOURCE_DIR}/platform/*
     ${SOURCE_DIR}/app/*)
list(FILTER _files INCLUDE REGEX "\\.(cpp|h)$")
set(_faults "")
foreach(f IN LISTS _files)
  set(_from_rank -1)
  if(f MATCHES "^game/([^/]+)/")
    list(FIND _game_order ${CMAKE_MATCH_1} _from_rank)
    if(_from_rank LESS 0)
      list(APPEND _faults "${f}: game/${CMAKE_MATCH_1} has no place in the order of the game's subsystems")
    endif()
  endif()
  file(STRINGS ${SOURCE_DIR}/${f} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS _lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" _inc "${line}")
    foreach(rule IN LISTS _rules)
      string(REPLACE "," ";" _r "${rule}")
      list(GET _r 0 _folders)
      list(GET _r 1 _includes)
      list(GET _r 2 _except)
      list(GET _r 3 _why)
      if(f MATCHES "${_folders}" AND _inc MATCHES "${_includes}" AND (_except STREQUAL "" OR NOT f MATCHES "${_except}"))
        list(APPEND _faults "${f} includes ${_inc}: ${_why}")
      endif()
    endforeach()
    if(_from_rank GREATER_EQUAL 0 AND _inc MATCHES "^game/([^/]+)/")
      list(FIND _game_order ${CMAKE_MATCH_1} _to_rank)
      if(_to_rank GREATER _from_rank)
        list(GET _game_order ${_from_rank} _from)
        list(APPEND _faults
             "${f} includes ${_inc}: game/${_from} sits below game/${CMAKE_MATCH_1} in the order of the game's subsystems")
      endif()
    endif()
  endforeach()
endforeach()

if(_faults)
  list(JOIN _faults "\n  " _text)
  message(FATAL_ERROR "An include crosses a layer's line:\n  ${_text}")
endif()
