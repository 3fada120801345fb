# The page: the browser program (app/page) linked with the page's backends (platform/browser) and
# every shared layer into pellmoor.js and pellmoor.wasm, the content and the two font faces
# preloaded into pellmoor.data, and the site's own files beside them, all in PELLMOOR_WEB_OUT:
# static files any web server can host. The build tools it runs are in tools/page.
set(PELLMOOR_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page's files are written")
find_file(PELLMOOR_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(PELLMOOR_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)

find_program(PELLMOOR_NODE node NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The page's backends see the platform's layers only, never the program or the game.
pellmoor_layer(pellmoor_browser DIRS platform/browser LIBS pellmoor_engine pellmoor_sdl pellmoor_remote_config_backends
                                                         pellmoor_pictures_backends pellmoor_share_backends)
pellmoor_layer(pellmoor_page DIRS app/page LIBS pellmoor_app pellmoor_browser)
set(_tools ${CMAKE_SOURCE_DIR}/tools/page)

# The files the program reads, gathered in one folder so the packager sees nothing else.
set(_preload ${CMAKE_BINARY_DIR}/preload)
file(GLOB_RECURSE _content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
add_custom_command(
  OUTPUT ${_preload}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_preload}/content ${_preload}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${_preload}/content
  # The music is most of a first visit's bytes; a quarter of them carry it as well on a phone.
  COMMAND ${PELLMOOR_NODE} ${_tools}/pack-audio.mjs ${_preload}/content/audio/music.wav
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_preload}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${PELLMOOR_FONT_REGULAR} ${PELLMOOR_FONT_BOLD} ${_preload}/fonts/
  COMMAND ${CMAKE_COMMAND} -E touch ${_preload}/stamp
  DEPENDS ${_content} ${_tools}/pack-audio.mjs
  COMMENT "Gathering the page's preloaded files")
add_custom_target(pellmoor_preload DEPENDS ${_preload}/stamp)

add_executable(pellmoor app/page/main.cpp)
add_dependencies(pellmoor pellmoor_preload)
# pellmoor.data is written by the link, so a changed content file has to relink the program.
set_property(TARGET pellmoor APPEND PROPERTY LINK_DEPENDS ${_preload}/stamp)
target_link_libraries(pellmoor PRIVATE pellmoor_page pellmoor_warnings)
set_target_properties(pellmoor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PELLMOOR_WEB_OUT} SUFFIX ".js")
target_link_options(pellmoor PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1
  # The game draws with WebGL's core alone; turning every extension on costs a launch tens of ms.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','UTF8ToString']"
  # SDL's audio and main loop call these from the toolchain's library, which leaves them out unless asked.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library-functions.json
  "SHELL:--preload-file ${_preload}/content@/content"
  "SHELL:--preload-file ${_preload}/fonts@/fonts")

# The site's files and the default remote parameters, served beside it as the game fetches them.
file(GLOB _page CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/site/*)
add_custom_command(
  OUTPUT ${PELLMOOR_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PELLMOOR_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${_page} ${PELLMOOR_WEB_OUT}/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/content/remote-config.json ${PELLMOOR_WEB_OUT}/
  # The shipped parameters name the cross-promotion picture relative to themselves.
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PELLMOOR_WEB_OUT}/images
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/content/images/cross-promotion.png ${PELLMOOR_WEB_OUT}/images/
  DEPENDS ${_page} ${CMAKE_SOURCE_DIR}/content/remote-config.json ${CMAKE_SOURCE_DIR}/content/images/cross-promotion.png
  COMMENT "Copying the site's files")
add_custom_target(pellmoor_site ALL DEPENDS ${PELLMOOR_WEB_OUT}/index.html)

# The icons a phone asks for, drawn from the page's SVG art by the browser itself.
find_program(PELLMOOR_CHROMIUM chromium NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_icons icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
list(TRANSFORM _icons PREPEND ${PELLMOOR_WEB_OUT}/ OUTPUT_VARIABLE _icon_files)
add_custom_command(
  OUTPUT ${_icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PELLMOOR_WEB_OUT}
  COMMAND ${PELLMOOR_NODE} ${_tools}/draw-icons.mjs ${CMAKE_CURRENT_LIST_DIR}/site ${PELLMOOR_WEB_OUT}
          ${PELLMOOR_CHROMIUM}
  DEPENDS ${_tools}/draw-icons.mjs ${CMAKE_CURRENT_LIST_DIR}/site/icon.svg
          ${CMAKE_CURRENT_LIST_DIR}/site/icon-maskable.svg
  COMMENT "Drawing the page's icons")
add_custom_target(pellmoor_icons ALL DEPENDS ${_icon_files})

# Last, the offline copy's list of every file with its hash, after everything it lists is written.
add_custom_target(pellmoor_offline ALL
  COMMAND ${PELLMOOR_NODE} ${_tools}/offline-list.mjs ${PELLMOOR_WEB_OUT}
  COMMENT "Listing the files of the offline copy")
add_dependencies(pellmoor_offline pellmoor pellmoor_site pellmoor_icons)
