# Bullet's step alone (bench/web/bullet_step_bench.cpp), natively; scripts/web-bench sets it beside
# the same program built for the browser.
if(NOT PM_BENCH OR EMSCRIPTEN)
  return()
endif()
add_executable(bullet_step_bench ${CMAKE_SOURCE_DIR}/bench/web/bullet_step_bench.cpp)
target_link_libraries(bullet_step_bench PRIVATE PkgConfig::BULLET)
