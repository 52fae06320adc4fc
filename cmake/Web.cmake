# The browser build: the WebGL 2 renderer, the web backend and the page's entry, linked into
# `placecards-game` (.js, .wasm and the preloaded .data package, in game/), then finished by
# `placecards-web` into the site (site/): content-hashed game files, our own page, the web app
# manifest, the app icons, the offline worker and Brotli and gzip copies of everything.
if(NOT EMSCRIPTEN)
  return()
endif()

# Code the start-up and the frames never run, compiled for size: the level generator and check
# (today's puzzle and the endless tables, made when the player opens them) and the automation
# that answers the browser tests' queries. The start-up's and the frame's code stays at -O3.
file(GLOB PC_WEB_COLD_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/puzzle/*.cpp
  ${CMAKE_SOURCE_DIR}/src/app/Automation*.cpp)
set_source_files_properties(${PC_WEB_COLD_SOURCES} PROPERTIES COMPILE_OPTIONS -Oz)

file(GLOB_RECURSE PC_WEB_GL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/gl/*.cpp)
file(GLOB_RECURSE PC_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_library(pc_web STATIC ${PC_WEB_GL_SOURCES} ${PC_WEB_SOURCES})
target_link_libraries(pc_web PUBLIC pc_platform PRIVATE pc_warnings)

find_program(PC_NODE node REQUIRED)
find_program(PC_PYFTSUBSET pyftsubset)
find_program(PC_BROTLI brotli REQUIRED)
find_program(PC_GZIP gzip REQUIRED)

# The game's font (Debian's fonts-dejavu-core), cut down to the letters the game can show:
# Latin-1 and the marks its texts use (fonttools' pyftsubset).
set(PC_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
set(PC_WEB_FONT_FILES)
foreach(face DejaVuSans DejaVuSans-Bold)
  find_file(PC_WEB_FONT_${face} ${face}.ttf
    PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts/dejavu
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT PC_WEB_FONT_${face})
    message(FATAL_ERROR "${face}.ttf not found (Debian: fonts-dejavu-core)")
  endif()
  if(NOT PC_PYFTSUBSET)
    message(FATAL_ERROR "pyftsubset not found (Debian: fonttools)")
  endif()
  list(APPEND PC_WEB_FONT_FILES ${PC_WEB_FONTS}/${face}.ttf)
endforeach()
file(GLOB_RECURSE PC_WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
add_custom_command(OUTPUT ${PC_WEB_FONT_FILES}
  COMMAND ${PC_NODE} ${CMAKE_SOURCE_DIR}/web/font-subset.mjs ${PC_PYFTSUBSET} ${PC_WEB_FONTS}
          ${CMAKE_SOURCE_DIR}/data ${PC_WEB_FONT_DejaVuSans} ${PC_WEB_FONT_DejaVuSans-Bold}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/font-subset.mjs ${PC_WEB_DATA}
  COMMENT "Font subsets for the browser build" VERBATIM)
add_custom_target(placecards-fonts DEPENDS ${PC_WEB_FONT_FILES})

set(PC_WEB_GAME ${CMAKE_BINARY_DIR}/game)
set(PC_WEB_OUT ${CMAKE_BINARY_DIR}/site)
add_executable(placecards-game ${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp)
target_link_libraries(placecards-game PRIVATE pc_app pc_web pc_warnings)
set_target_properties(placecards-game PROPERTIES
  OUTPUT_NAME placecards RUNTIME_OUTPUT_DIRECTORY ${PC_WEB_GAME} SUFFIX ".js")
add_dependencies(placecards-game placecards-fonts)

target_link_options(placecards-game PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_pc_query,_pc_pending_saves
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  # SHELL: keeps each option with its file (CMake would merge the repeated --preload-file).
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${PC_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${PC_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET placecards-game APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/pre.js ${PC_WEB_DATA} ${PC_WEB_FONT_FILES})

# The app icons, drawn by the game's own picture code (placecards-icons, run under Node).
set(PC_WEB_ICONS ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${PC_WEB_ICONS}/icon-512.png
  # Node's fetch cannot load a local file by path; the generated loader falls back to fs.
  COMMAND ${PC_NODE} --no-experimental-fetch $<TARGET_FILE:placecards-icons> ${PC_WEB_ICONS}
          ${CMAKE_SOURCE_DIR}/data
  DEPENDS placecards-icons ${CMAKE_SOURCE_DIR}/data/characters.json
  COMMENT "App icons for the browser build" VERBATIM)

# The site: hashed names, page, manifest, worker, compressed copies (web/make-site.mjs).
set(PC_WEB_SITE_INPUTS
  ${CMAKE_SOURCE_DIR}/web/make-site.mjs ${CMAKE_SOURCE_DIR}/web/index.html
  ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest)
add_custom_command(OUTPUT ${PC_WEB_OUT}/index.html
  COMMAND ${PC_NODE} ${CMAKE_SOURCE_DIR}/web/make-site.mjs --game ${PC_WEB_GAME}
          --icons ${PC_WEB_ICONS} --web ${CMAKE_SOURCE_DIR}/web --out ${PC_WEB_OUT}
          --brotli ${PC_BROTLI} --gzip ${PC_GZIP} --sizes ${CMAKE_BINARY_DIR}/site-sizes.txt
  DEPENDS placecards-game $<TARGET_FILE:placecards-game> ${PC_WEB_ICONS}/icon-512.png
          ${PC_WEB_SITE_INPUTS}
  COMMENT "The browser game's site" VERBATIM)
add_custom_target(placecards-web ALL DEPENDS ${PC_WEB_OUT}/index.html)
