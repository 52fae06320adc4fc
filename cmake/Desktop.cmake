# The window build: the OpenGL ES 3 renderer (pc_gl), the SDL2 backend (pc_desktop) and the
# window loop, linked into `placecards` when not building for the browser.
if(EMSCRIPTEN)
  return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(PC_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(PC_GLES REQUIRED IMPORTED_TARGET glesv2)

file(GLOB_RECURSE PC_GL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/gl/*.cpp)
add_library(pc_gl STATIC ${PC_GL_SOURCES})
target_link_libraries(pc_gl PUBLIC pc_platform PkgConfig::PC_GLES PRIVATE pc_warnings)

file(GLOB_RECURSE PC_DESKTOP_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/desktop/*.cpp)
add_library(pc_desktop STATIC ${PC_DESKTOP_SOURCES})
target_link_libraries(pc_desktop PUBLIC pc_gl PkgConfig::PC_SDL2 PRIVATE pc_warnings)

# The game's font: DejaVu Sans from Debian's fonts-dejavu-core, found now and installed with the
# game (the program also looks for it beside itself).
find_file(PC_FONT_REGULAR DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts/dejavu
  NO_DEFAULT_PATH)
find_file(PC_FONT_BOLD DejaVuSans-Bold.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts/dejavu
  NO_DEFAULT_PATH)
if(NOT PC_FONT_REGULAR)
  message(WARNING "DejaVuSans.ttf not found (Debian: fonts-dejavu-core); texts will be blank")
  set(PC_FONT_REGULAR "")
  set(PC_FONT_BOLD "")
endif()

add_library(pc_window STATIC ${CMAKE_SOURCE_DIR}/src/app/DesktopMain.cpp)
target_link_libraries(pc_window PUBLIC pc_app pc_desktop PRIVATE pc_warnings)
target_compile_definitions(pc_window PRIVATE PLACECARDS_FONT="${PC_FONT_REGULAR}"
  PLACECARDS_FONT_BOLD="${PC_FONT_BOLD}")

target_link_libraries(placecards PRIVATE pc_window)
target_compile_definitions(placecards PRIVATE PLACECARDS_WINDOW=1)

install(TARGETS placecards RUNTIME DESTINATION bin)
if(PC_FONT_REGULAR)
  install(FILES ${PC_FONT_REGULAR} ${PC_FONT_BOLD} DESTINATION share/placecards/fonts)
endif()
