# The browser page: build/web/index.html, .js, .wasm and .data (the packed assets). The renderers are the
# desktop's (GLES 3.0 shaders are WebGL2 shaders), the host is src/web/ instead of the SDL2 window, and the fonts
# are cut down to the characters the game shows. The page is the top layer beside the desktop's: it links the
# program and the renderers, never the window host.
file(GLOB WEB_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/*.cpp)
hookle_layer_root(hookle_web WEB_ROOT FOLDERS web)

# The fonts' subsets: ASCII and every character of the sources' string literals and the assets' texts.
set(WEB_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
file(GLOB_RECURSE WEB_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h
     ${CMAKE_SOURCE_DIR}/assets/*.json)
set(WEB_FONTS DejaVuSans.ttf DejaVuSans-Bold.ttf)
set(WEB_FONT_OUTPUTS ${WEB_FONT_DIR}/glyphs.txt)
set(WEB_FONT_COMMANDS
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_FONT_DIR}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/web-glyphs ${CMAKE_SOURCE_DIR}/src
            ${CMAKE_SOURCE_DIR}/assets > ${WEB_FONT_DIR}/glyphs.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE ${WEB_FONT_DIR}/LICENSE)
foreach(font ${WEB_FONTS})
  list(APPEND WEB_FONT_OUTPUTS ${WEB_FONT_DIR}/${font})
  list(APPEND WEB_FONT_COMMANDS
       COMMAND ${PYFTSUBSET} ${CMAKE_SOURCE_DIR}/assets/fonts/${font} --text-file=${WEB_FONT_DIR}/glyphs.txt
               --output-file=${WEB_FONT_DIR}/${font} --layout-features= --no-hinting --desubroutinize
               --name-IDs=0,1,2,3,4,5,6)
endforeach()
add_custom_command(OUTPUT ${WEB_FONT_OUTPUTS} ${WEB_FONT_COMMANDS}
                   DEPENDS ${WEB_TEXT_SOURCES} ${CMAKE_SOURCE_DIR}/scripts/web-glyphs
                   COMMENT "Cutting the fonts down to the game's characters" VERBATIM)
add_custom_target(hookle_web_fonts DEPENDS ${WEB_FONT_OUTPUTS})

add_executable(hookle_web ${WEB_HOST_SOURCES})
add_dependencies(hookle_web hookle_web_fonts hookle_include_forms)
set_target_properties(hookle_web PROPERTIES OUTPUT_NAME index SUFFIX .html)
target_include_directories(hookle_web PRIVATE ${WEB_ROOT})
target_link_libraries(hookle_web PRIVATE hookle_app hookle_render)
target_compile_definitions(hookle_web PRIVATE HOOKLE_ASSETS_DIR="${HOOKLE_ASSETS_PATH}")

# Built for size where speed does not show: the layers above the engine (its services, data, the game, its
# scenes, the program) at -Oz, the engine and the renderers, which run and draw every frame, at the build's
# -O2. Under LTO the level travels with each function (its size attributes) into the link's -O2 pipeline.
# The engine is kept whole: with any of its files built for size, the header code it shares with them (glm,
# the C++ library's containers) was linked from their size-built copies and the idle frame doubled.
foreach(layer hookle_platform hookle_data hookle_game hookle_scenes hookle_app)
  target_compile_options(${layer} PRIVATE -Oz)
endforeach()

# The packed files: what the game reads at run time, mounted under /assets.
set(WEB_PACKED levels challenges sprites.json settings.json level_modes.json time_data.json boosters.json popups.json)
set(WEB_PACK_OPTIONS)
set(WEB_PACK_DEPENDS ${WEB_FONT_OUTPUTS})
foreach(item ${WEB_PACKED})
  list(APPEND WEB_PACK_OPTIONS "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/${item}@${HOOKLE_ASSETS_PATH}/${item}")
endforeach()
list(APPEND WEB_PACK_OPTIONS "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans.ttf@${HOOKLE_ASSETS_PATH}/fonts/DejaVuSans.ttf"
     "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf@${HOOKLE_ASSETS_PATH}/fonts/DejaVuSans-Bold.ttf")
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json)
list(APPEND WEB_PACK_DEPENDS ${WEB_ASSET_FILES} ${CMAKE_SOURCE_DIR}/src/web/shell.html)

target_link_options(hookle_web PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web -sFILESYSTEM=1 -sMINIFY_HTML=0
  # WebGL2's core is all the renderers use: no extension is enabled, none is offered under a GL_ name, the
  # version strings stay WebGL's, and no GLES-only error is tracked in JavaScript.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
  -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0 -sGL_EMULATE_GLES_VERSION_STRING_FORMAT=0 -sGL_TRACK_ERRORS=0
  "SHELL:-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/src/web/shell.html"
  ${WEB_PACK_OPTIONS})
set_property(TARGET hookle_web APPEND PROPERTY LINK_DEPENDS ${WEB_PACK_DEPENDS})
