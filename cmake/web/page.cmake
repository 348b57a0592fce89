# The browser build's programs:
# - patrolmech.js under node runs headless scenarios on the real file system, so its transcripts
#   can be set beside the native ones;
# - patrolmech_page.js is the game in a page (web/index.html): the window on SDL2 and WebGL 2,
#   the store on IndexedDB, its font and scenarios in patrolmech_page.data.
set(PM_WEB_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -sFETCH=1)
target_compile_definitions(patrolmech PRIVATE PM_VERSION="${PROJECT_VERSION}")
target_link_options(patrolmech PRIVATE ${PM_WEB_LINK} -sEXIT_RUNTIME=1 -sENVIRONMENT=node -sNODERAWFS=1)

file(GLOB_RECURSE PM_WINDOW_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/render/gl/*.cpp
     ${CMAKE_SOURCE_DIR}/src/platform/audio/sdl/*.cpp ${CMAKE_SOURCE_DIR}/src/app/window/*.cpp)
add_library(patrolmech_window STATIC ${PM_WINDOW_SOURCES})
target_link_libraries(patrolmech_window PUBLIC patrolmech_app PkgConfig::PM_SDL2)

# The labels' font, cut down to the glyphs the game's own texts use (scripts/web-font).
# Cut again whenever a source changes, since a new text may bring a new character.
set(PM_WEB_ASSETS ${CMAKE_BINARY_DIR}/assets)
file(GLOB_RECURSE PM_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${PM_WEB_ASSETS}/font.ttf
                   COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-font ${CMAKE_SOURCE_DIR}/src ${PM_WEB_ASSETS}/font.ttf
                   DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-font ${PM_TEXT_SOURCES}
                   COMMENT "cutting the labels' font down to the game's texts")
add_custom_target(patrolmech_web_font DEPENDS ${PM_WEB_ASSETS}/font.ttf)

add_executable(patrolmech_page src/app/main.cpp)
add_dependencies(patrolmech_page patrolmech_web_font)
target_compile_definitions(patrolmech_page PRIVATE PM_HAS_WINDOW=1 PM_VERSION="${PROJECT_VERSION}")
target_link_libraries(patrolmech_page PRIVATE patrolmech_window)
target_link_options(patrolmech_page PRIVATE ${PM_WEB_LINK} -sEXIT_RUNTIME=1 -sENVIRONMENT=web
                    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1 -lidbfs.js -sINVOKE_RUN=0
                    -sEXPORTED_RUNTIME_METHODS=[callMain,FS,ccall]
                    # SDL's audio needs these two of emscripten's library (a file: make eats the '$').
                    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library_funcs.json
                    "SHELL:--preload-file ${PM_WEB_ASSETS}/font.ttf@/assets/font.ttf"
                    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/scenarios@/scenarios"
                    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/window@/scenarios/window"
                    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/e2e@/scenarios/e2e"
                    # Only the scenarios: those folders also hold the tests' sources and scripts.
                    "SHELL:--exclude-file *.cpp" "SHELL:--exclude-file *.sh")
set_property(TARGET patrolmech_page APPEND PROPERTY LINK_DEPENDS ${PM_WEB_ASSETS}/font.ttf)
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

# Benchmarks for the browser (scripts/web-bench builds them; the page's build and its tests do not):
# Bullet's step under node, and the render bench in a page of its own (web/bench.html).
add_executable(bullet_step_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/web/bullet_step_bench.cpp)
target_link_libraries(bullet_step_bench PRIVATE PkgConfig::BULLET)
target_link_options(bullet_step_bench PRIVATE ${PM_WEB_LINK} -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
add_executable(render_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/window/render_bench.cpp
                                             ${CMAKE_SOURCE_DIR}/bench/web/one_cpu.cpp)
target_link_libraries(render_bench PRIVATE patrolmech_window)
target_link_options(render_bench PRIVATE ${PM_WEB_LINK} -sEXIT_RUNTIME=1 -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2
                    -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1 -sINVOKE_RUN=0 -sEXPORTED_RUNTIME_METHODS=[callMain,ENV]
                    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library_funcs.json)
configure_file(${CMAKE_SOURCE_DIR}/web/bench.html ${CMAKE_BINARY_DIR}/bench.html COPYONLY)
