# The build's layers (docs/layers.md): each a static library whose headers are reachable only through its
# target. A layer's include root is a folder of the build tree holding links to its own source folders (or
# headers), so a source sees exactly the roots of its own layer and of the layers it links: an include of a
# layer above (or beside) it names a file that is not on its include path, and the compile fails.

set(HOOKLE_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# Every folder of src/ belongs to one layer; a folder no layer names would build into nothing, silently.
# `folders` are the folders (relative to src/) the layers below name.
function(hookle_check_layer_folders)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*
       ${CMAKE_SOURCE_DIR}/src/platform/*)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${entry} AND NOT entry IN_LIST ARGV AND NOT entry STREQUAL platform)
      message(FATAL_ERROR "src/${entry} belongs to no layer: name it in the layer it joins (CMakeLists.txt, "
                          "docs/layers.md)")
    endif()
  endforeach()
endfunction()

# Makes the include root of layer `name` (returned in `out`): FOLDERS are src/ folders owned whole (linked as
# folders, so that a header added to them is reachable at once), HEADERS single files of src/ (for a folder two
# layers share). The root is rebuilt at every configure, so a folder that leaves a layer leaves its root.
function(hookle_layer_root name out)
  cmake_parse_arguments(ARG "" "" "FOLDERS;HEADERS" ${ARGN})
  set(root ${HOOKLE_LAYER_ROOTS}/${name})
  file(REMOVE_RECURSE ${root})  # removes the links, never what they point at
  foreach(folder ${ARG_FOLDERS})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  foreach(header ${ARG_HEADERS})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/src ${header})
    get_filename_component(parent ${root}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${header} ${root}/${relative} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${root})
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# A layer's library: SOURCES compiled against its own root and the roots of LINKS (the layers below and the
# packages it uses), which it links publicly.
function(hookle_layer name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;HEADERS;SOURCES;LINKS" ${ARGN})
  hookle_layer_root(${name} root FOLDERS ${ARG_FOLDERS} HEADERS ${ARG_HEADERS})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  add_dependencies(${name} hookle_include_forms)
endfunction()

# The one way around the roots is an include the compiler resolves beside the including file: a bare name
# ("X.h") or a climb ("../x/X.h"). The sources spell every include from src/ ("level/X.h"); this check, which
# every layer waits for, fails the build on any other form.
file(GLOB_RECURSE HOOKLE_ALL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp)
set(HOOKLE_INCLUDE_FORMS_STAMP ${CMAKE_BINARY_DIR}/layers/include-forms.stamp)
add_custom_command(
  OUTPUT ${HOOKLE_INCLUDE_FORMS_STAMP}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src -DSTAMP=${HOOKLE_INCLUDE_FORMS_STAMP} -P
          ${CMAKE_SOURCE_DIR}/cmake/CheckIncludeForms.cmake
  DEPENDS ${HOOKLE_ALL_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludeForms.cmake
  COMMENT "Checking that every include is spelled from src/" VERBATIM)
add_custom_target(hookle_include_forms DEPENDS ${HOOKLE_INCLUDE_FORMS_STAMP})
