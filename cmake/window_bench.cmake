# What drawing costs a frame of mission 10 in the window (bench/window/render_bench.cpp). A plain program:
# it prints its own table. Only with the window layer, which only exists with SDL2 and GL ES.
if(NOT TARGET patrolmech_window OR NOT PM_BENCH)
  return()
endif()

add_executable(render_bench ${CMAKE_SOURCE_DIR}/bench/window/render_bench.cpp)
target_link_libraries(render_bench PRIVATE patrolmech_window)

# The process's CPU while the player does nothing (bench/window/idle_bench.cpp): the game's own
# window loop at real time; needs a display (xvfb-run).
add_executable(idle_bench ${CMAKE_SOURCE_DIR}/bench/window/idle_bench.cpp)
target_link_libraries(idle_bench PRIVATE patrolmech_window)
