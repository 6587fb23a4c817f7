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

# The packaged OpenGL backend is built for desktop GL; ours is compiled from the packaged source for GLES 3.
find_file(IMGUI_GLES_BACKEND imgui_impl_opengl3.cpp
          PATHS /usr/share/doc/libimgui-dev/examples/backends NO_DEFAULT_PATH REQUIRED)
add_library(hookle_imgui_gles STATIC ${IMGUI_GLES_BACKEND})
target_compile_definitions(hookle_imgui_gles PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_include_directories(hookle_imgui_gles PUBLIC ${IMGUI_INCLUDE_DIR} ${IMGUI_INCLUDE_DIR}/backends)
target_compile_options(hookle_imgui_gles PRIVATE -w)
target_link_libraries(hookle_imgui_gles PUBLIC hookle_imgui_core PkgConfig::GLES)
