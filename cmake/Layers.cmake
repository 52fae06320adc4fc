# The layers of src/ and what each folder may include (its own headers and those of the folders
# listed for it). CMakeLists.txt gives every library an include directory holding exactly these
# folders, and the include check in `make test` (cmake/CheckLayers.cmake) reads the same table,
# so a wrong-way include neither builds nor passes.
#
#   app  ->  game folders  ->  common  ->  content  ->  platform
#   puzzle (the level generator and check: the level tool's core, and what the game makes
#   today's puzzle and the endless table with)  ->  content  ->  platform
#   game folders, puzzle  ->  layout (the display's layout and the camera's opening framing,
#                                     shared by the game and the level tool)  ->  platform

# The game folders call each other where the game ties them (the level controller and its
# display, for one); common/ holds what several of them share and none owns.
set(PC_GAME_FOLDERS level level_ui camera home tutorial scenes feedback)

set(PC_LAYER_platform platform)
set(PC_LAYER_content platform content)
set(PC_LAYER_layout platform layout)
set(PC_LAYER_common platform content common)
foreach(folder ${PC_GAME_FOLDERS})
  set(PC_LAYER_${folder} platform content layout common ${PC_GAME_FOLDERS})
endforeach()
set(PC_LAYER_puzzle platform content layout puzzle)
set(PC_LAYER_app platform content layout common ${PC_GAME_FOLDERS} puzzle app)

set(PC_LAYER_FOLDERS platform content layout common ${PC_GAME_FOLDERS} puzzle app)
