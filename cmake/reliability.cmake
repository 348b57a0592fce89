# Reliability: fuzz targets (built by scripts/fuzz-run in a clang build of their own), the kill
# test of stored progress, and the soak of the whole game.

if(PM_FUZZ)
  # Inside the clang build: one libFuzzer program per file under tests/fuzz/.
  file(GLOB PM_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
  foreach(src ${PM_FUZZ_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    target_link_libraries(fuzz_${name} PRIVATE patrolmech_core)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
  return()
endif()

if(NOT PM_TESTS)
  return()
endif()

add_test(NAME durability.kill_writer
         COMMAND ${CMAKE_SOURCE_DIR}/tests/reliability/durability.sh $<TARGET_FILE:patrolmech-settings-writer>
                 ${CMAKE_BINARY_DIR}/reliability-data/durability 200)
set_tests_properties(durability.kill_writer PROPERTIES TIMEOUT 300)
add_test(NAME durability.full_disk_repair
         COMMAND ${CMAKE_SOURCE_DIR}/tests/reliability/full_disk_repair.sh $<TARGET_FILE:patrolmech-settings-writer>)
set_tests_properties(durability.full_disk_repair PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

if(TARGET patrolmech-soak)
  add_test(NAME soak.minute COMMAND ${CMAKE_SOURCE_DIR}/scripts/soak 60 1 $<TARGET_FILE:patrolmech-soak>)
  set_tests_properties(soak.minute PROPERTIES TIMEOUT 300)
endif()

# The fuzz build is made once by the fixture; without clang 14 and libFuzzer the runs are skipped.
set(PM_FUZZ_BUILD ${CMAKE_BINARY_DIR}/fuzz-build)
add_test(NAME fuzz.build COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz-run ${PM_FUZZ_BUILD} build)
set_tests_properties(fuzz.build PROPERTIES FIXTURES_SETUP pm_fuzz_build SKIP_RETURN_CODE 77 TIMEOUT 1800)
file(GLOB PM_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
foreach(src ${PM_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_test(NAME fuzz.${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz-run ${PM_FUZZ_BUILD} ${name} 20)
  set_tests_properties(fuzz.${name} PROPERTIES FIXTURES_REQUIRED pm_fuzz_build SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()
