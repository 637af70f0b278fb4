# The game's code in layers, one static library per folder, each linking only the layers below
# it. Every layer's folder and the folders of what it links are recorded, so that a test can check
# that each #include in a folder names its own folder or one that folder links (see
# plumora_write_game_layers and tests/game/layers).

# plumora_game_layer(TARGET FOLDER folder [LINKS layer-target...] [SOURCES extra...])
# A static library of the folder's .cpp files (or of SOURCES alone when given), linking LINKS.
function(plumora_game_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "FOLDER" "LINKS;SOURCES")
  if(layer_SOURCES)
    set(sources ${layer_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${layer_FOLDER}/*.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC ${layer_LINKS} plumora_warnings)
  plumora_record_layer(${target} ${layer_FOLDER})
endfunction()

# Records `target` as the layer whose sources are in `folder` (relative to the project).
function(plumora_record_layer target folder)
  set_property(GLOBAL APPEND PROPERTY PLUMORA_GAME_LAYERS ${target})
  set_property(TARGET ${target} PROPERTY PLUMORA_LAYER_FOLDER ${folder})
endfunction()

# Writes `file`: one line a layer, its folder then the folders of the layers it links directly.
# Called once every layer exists.
function(plumora_write_game_layers file)
  get_property(layers GLOBAL PROPERTY PLUMORA_GAME_LAYERS)
  set(text "")
  foreach(layer IN LISTS layers)
    get_target_property(folder ${layer} PLUMORA_LAYER_FOLDER)
    get_target_property(links ${layer} LINK_LIBRARIES)
    set(line "${folder}")
    foreach(link IN LISTS links)
      if(TARGET ${link})
        get_target_property(below ${link} PLUMORA_LAYER_FOLDER)
        if(below)
          string(APPEND line " ${below}")
        endif()
      endif()
    endforeach()
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
