# What drawing costs a frame of mission 10 in the window (bench/window/render_bench.cpp). A plain program:
# it prints its own table. Only with the window layer, which only exists with SDL2 and GL ES.
if(NOT TARGET patrolmech_window OR NOT PM_BENCH)
  return()
endif()

add_executable(render_bench ${CMAKE_SOURCE_DIR}/bench/window/render_bench.cpp)
target_link_libraries(render_bench PRIVATE patrolmech_window)
