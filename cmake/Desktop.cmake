# The desktop front-end's packages: SDL2, OpenGL ES 3, stb and Dear ImGui (Debian packages, see scripts/deps).
find_package(SDL2 REQUIRED)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# Debian ships ImGui as a static archive without a CMake config. Imported here so that SDL2 follows the
# archive on the link line (through imgui.pc it comes first and the link fails).
find_library(IMGUI_ARCHIVE NAMES libimgui.a REQUIRED)
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
add_library(hookle_imgui_core STATIC IMPORTED)
set_target_properties(hookle_imgui_core PROPERTIES
  IMPORTED_LOCATION ${IMGUI_ARCHIVE}
  INTERFACE_INCLUDE_DIRECTORIES ${IMGUI_INCLUDE_DIR}
  INTERFACE_LINK_LIBRARIES "PkgConfig::STB;SDL2::SDL2;${CMAKE_DL_LIBS}")
