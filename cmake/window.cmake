# The windowed game: SDL2 window, OpenGL ES 3.0 renderer, keyboard and mouse. A target of its own
# (src/CMakeLists.txt leaves its folders out); without SDL2 or GLES the rest builds as before.

pkg_check_modules(PM_SDL2 QUIET IMPORTED_TARGET sdl2)
pkg_check_modules(PM_GLES QUIET IMPORTED_TARGET glesv2 egl)
if(NOT PM_SDL2_FOUND OR NOT PM_GLES_FOUND)
  message(STATUS "window: SDL2 or GLESv2/EGL not found; building without the window")
  return()
endif()

file(GLOB_RECURSE PM_WINDOW_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/render/gl/*.cpp
     ${CMAKE_SOURCE_DIR}/src/platform/audio/sdl/*.cpp ${CMAKE_SOURCE_DIR}/src/app/window/*.cpp)
add_library(patrolmech_window STATIC ${PM_WINDOW_SOURCES})
target_link_libraries(patrolmech_window PUBLIC patrolmech_app PkgConfig::PM_SDL2 PkgConfig::PM_GLES)

target_link_libraries(patrolmech PRIVATE patrolmech_window)
target_compile_definitions(patrolmech PRIVATE PM_HAS_WINDOW=1)

if(NOT PM_TESTS)
  return()
endif()

# Input handling needs no display.
file(GLOB PM_WINDOW_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/window/*_test.cpp)
add_executable(patrolmech_window_tests ${PM_WINDOW_TEST_SOURCES})
target_include_directories(patrolmech_window_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(patrolmech_window_tests PRIVATE patrolmech_window GTest::gtest GTest::gtest_main)
gtest_discover_tests(patrolmech_window_tests DISCOVERY_TIMEOUT 60)

# The menus to mission 1 in a window on SDL's offscreen driver (Mesa's llvmpipe, no X server):
# every screenshot must show a picture, each screen a different one; the reward dialog and the
# objective panel must change the pixels inside their rectangles, the police car's red step
# must show red lamps, and the city's traffic and pedestrians must be among the 3D items drawn.
add_executable(patrolmech_shot_check ${CMAKE_SOURCE_DIR}/tests/window/shot_check.cpp)
target_link_libraries(patrolmech_shot_check PRIVATE PkgConfig::STB nlohmann_json::nlohmann_json)
add_test(NAME window.menus_to_mission1
         COMMAND ${CMAKE_SOURCE_DIR}/tests/window/windowed_run.sh $<TARGET_FILE:patrolmech>
                 $<TARGET_FILE:patrolmech_shot_check> ${CMAKE_SOURCE_DIR}/tests/window/menus_to_mission1.scn
                 ${CMAKE_BINARY_DIR}/window-data/menus_to_mission1
                 pictures main_menu.png robot_selection.png level_selection.png mission1.png
                 drawn AdEmpty/CustomCanvas/Panel/RewardDialog reward_dialog.png robot_selection.png
                 drawn HUD/Objective mission1.png lights_red.png
                 red lights_red.png lights_blue.png
                 world TrafficCar mission1.png world Pedestrian mission1.png)
# Mission 2 won with the gun after a paid form switch, played in the window: the same checks as
# headless, through the windowed frame loop, layout and drawing.
add_test(NAME window.mission2_gun
         COMMAND ${CMAKE_SOURCE_DIR}/tests/window/windowed_run.sh $<TARGET_FILE:patrolmech>
                 $<TARGET_FILE:patrolmech_shot_check> ${CMAKE_SOURCE_DIR}/tests/scenarios/game_mission2_gun.scn
                 ${CMAKE_BINARY_DIR}/window-data/mission2_gun)
# Taps through the window's own layout and hit test, at a window half the reference size: the
# layered dialogs and loading panels hold drawn as they do headless.
set(PM_WINDOW_TAP_SCENARIOS ui_help_panel ui_loading_gate_taps ui_mission_dialogs ui_skin_dialog_on_main_menu
    ui_traffic_drawn)
foreach(scn ${PM_WINDOW_TAP_SCENARIOS})
  add_test(NAME window.${scn}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/window/windowed_run.sh $<TARGET_FILE:patrolmech>
                   $<TARGET_FILE:patrolmech_shot_check> ${CMAKE_SOURCE_DIR}/tests/scenarios/${scn}.scn
                   ${CMAKE_BINARY_DIR}/window-data/${scn})
endforeach()
# Every scene in the UI skin on a phone's 19.5:9: each screen a picture of its own, and the police
# lights' and control scheme's buttons redrawn when they switch.
add_test(NAME window.ui_skin_phone
         COMMAND ${CMAKE_SOURCE_DIR}/tests/window/windowed_run.sh $<TARGET_FILE:patrolmech>
                 $<TARGET_FILE:patrolmech_shot_check> ${CMAKE_SOURCE_DIR}/tests/window/ui_skin_phone.scn
                 ${CMAKE_BINARY_DIR}/window-data/ui_skin_phone
                 pictures main_menu.png robot_selection.png level_selection.png objective.png hud.png pause.png
                 restyled HUD/carUI/PoliceLights hud.png lights_off.png
                 restyled HUD/carUI/ControlScheme lights_off.png tilt.png)
set_tests_properties(window.ui_skin_phone PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;PM_WINDOW=1560x720" TIMEOUT 300)
# Each screen at a landscape phone's 1280x720 and letterboxed in a portrait 720x1280 window: the
# buttons a player can reach stay on the screen and apart.
set(PM_FIT_SHOTS main_menu.png settings.png help.png robot_selection.png level_selection.png objective.png
    car_hud.png robot_hud.png pause.png pause_settings.png failed.png campaign_complete.png complete.png)
foreach(size 1280x720 720x1280)
  add_test(NAME window.screens_fit_${size}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/window/windowed_run.sh $<TARGET_FILE:patrolmech>
                   $<TARGET_FILE:patrolmech_shot_check> ${CMAKE_SOURCE_DIR}/tests/window/screens_fit.scn
                   ${CMAKE_BINARY_DIR}/window-data/screens_fit_${size} fits ${PM_FIT_SHOTS})
  set_tests_properties(window.screens_fit_${size}
                       PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;PM_WINDOW=${size}" TIMEOUT 300)
endforeach()
# Mesa keeps driver allocations until exit, which LeakSanitizer would report as ours.
list(TRANSFORM PM_WINDOW_TAP_SCENARIOS PREPEND window. OUTPUT_VARIABLE PM_WINDOW_TAP_TESTS)
set_tests_properties(window.menus_to_mission1 window.mission2_gun ${PM_WINDOW_TAP_TESTS}
                     PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0" TIMEOUT 300)
