# The browser build's dependencies (emscripten): the same target names as cmake/Dependencies.cmake, so that the
# game libraries link unchanged; there is no SQLite (the store is the browser's local storage). Bullet and Dear
# ImGui come from Debian's source packages, built by scripts/web into HOOKLE_WEB_PREFIX; glm, fmt and
# nlohmann-json are header-only and read from Debian's packaged headers through links in the build tree (the
# whole of /usr/include would shadow emscripten's libc).
set(HOOKLE_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web installs the browser builds of Bullet and Dear ImGui")

foreach(stamp bullet imgui)
  if(NOT EXISTS "${HOOKLE_WEB_PREFIX}/.${stamp}")
    message(FATAL_ERROR "The browser build of '${stamp}' is missing in ${HOOKLE_WEB_PREFIX}: run scripts/web")
  endif()
endforeach()

set(HOOKLE_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY ${HOOKLE_HOST_HEADERS})
foreach(dir glm fmt nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/deps")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${HOOKLE_HOST_HEADERS}/${dir} SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${HOOKLE_HOST_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${HOOKLE_HOST_HEADERS})
add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${HOOKLE_HOST_HEADERS}
                      INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY=1;FMT_STATIC_THOUSANDS_SEPARATOR=0;FMT_USE_INT128=0")

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${HOOKLE_WEB_PREFIX}/include/bullet"
  INTERFACE_LINK_LIBRARIES
    "${HOOKLE_WEB_PREFIX}/lib/libBulletDynamics.a;${HOOKLE_WEB_PREFIX}/lib/libBulletCollision.a;${HOOKLE_WEB_PREFIX}/lib/libLinearMath.a")

# Dear ImGui's core, compiled by scripts/web (the UI's own GLES 3 program draws its lists).
add_library(hookle_imgui_core INTERFACE IMPORTED)
set_target_properties(hookle_imgui_core PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${HOOKLE_WEB_PREFIX}/include/imgui"
  INTERFACE_LINK_LIBRARIES "${HOOKLE_WEB_PREFIX}/lib/libimgui.a")

# The browser's C++ library has only <experimental/coroutine> (see CoroutineSupport.h); clang 14 warns on it.
add_compile_options(-Wno-deprecated-experimental-coroutine)

find_program(PYFTSUBSET pyftsubset REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
