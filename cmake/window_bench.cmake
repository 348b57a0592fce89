# What drawing costs a frame of mission 10 in the window (bench/render_bench.cc). A plain program:
# it prints its own table. Only with the window layer, which only exists with SDL2 and GL ES.
if(NOT TARGET patrolmech_window OR NOT PM_BENCH)
  return()
endif()

add_executable(render_bench ${CMAKE_SOURCE_DIR}/bench/render_bench.cc)
set_source_files_properties(${CMAKE_SOURCE_DIR}/bench/render_bench.cc PROPERTIES LANGUAGE CXX)
target_link_libraries(render_bench PRIVATE patrolmech_window)
