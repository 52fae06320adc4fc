# The browser build: the WebGL 2 renderer, the web backend and the page's entry, linked into
# `placecards-web` (.js, .wasm and the preloaded .data package) beside our own index.html.
if(NOT EMSCRIPTEN)
  return()
endif()

file(GLOB_RECURSE PC_WEB_GL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/gl/*.cpp)
file(GLOB_RECURSE PC_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_library(pc_web STATIC ${PC_WEB_GL_SOURCES} ${PC_WEB_SOURCES})
target_link_libraries(pc_web PUBLIC pc_platform PRIVATE pc_warnings)

# The game's font, packed into the download (Debian's fonts-dejavu-core).
find_file(PC_WEB_FONT DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts/dejavu
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(PC_WEB_FONT_BOLD DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts/dejavu
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

set(PC_WEB_OUT ${CMAKE_BINARY_DIR}/site)
add_executable(placecards-web ${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp)
target_link_libraries(placecards-web PRIVATE pc_app pc_web pc_warnings)
set_target_properties(placecards-web PROPERTIES
  OUTPUT_NAME placecards RUNTIME_OUTPUT_DIRECTORY ${PC_WEB_OUT} SUFFIX ".js")

# SHELL: keeps each option with its file (CMake would merge the repeated --preload-file).
set(PC_WEB_PRELOAD "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data")
if(PC_WEB_FONT)
  list(APPEND PC_WEB_PRELOAD "SHELL:--preload-file ${PC_WEB_FONT}@/fonts/DejaVuSans.ttf")
endif()
if(PC_WEB_FONT_BOLD)
  list(APPEND PC_WEB_PRELOAD
    "SHELL:--preload-file ${PC_WEB_FONT_BOLD}@/fonts/DejaVuSans-Bold.ttf")
endif()
if(NOT PC_WEB_FONT)
  message(WARNING "DejaVuSans.ttf not found (Debian: fonts-dejavu-core); texts will be blank")
endif()

target_link_options(placecards-web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_pc_query,_pc_pending_saves
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  ${PC_WEB_PRELOAD})
set_property(TARGET placecards-web APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/pre.js)
file(GLOB_RECURSE PC_WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET placecards-web APPEND PROPERTY LINK_DEPENDS ${PC_WEB_DATA})

# Our own page (no generated shell): copied beside the program on every build.
add_custom_command(TARGET placecards-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
          ${PC_WEB_OUT}/index.html)
