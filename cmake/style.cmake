# Checks of the sources themselves: the layers' include order (also a step of every build, so an
# include that runs upward fails the build) and the repository's .clang-format.

add_custom_target(check_layers ALL COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-layers ${CMAKE_SOURCE_DIR}
                  COMMENT "Checking that no file includes a higher layer" VERBATIM)

if(NOT PM_TESTS)
  return()
endif()

add_test(NAME style.layers COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-layers ${CMAKE_SOURCE_DIR})
add_test(NAME style.layers_planted
         COMMAND ${CMAKE_SOURCE_DIR}/tests/style/check_layers.sh ${CMAKE_SOURCE_DIR}/scripts/check-layers
                 ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/style-data/layers_planted)
add_test(NAME style.format COMMAND ${CMAKE_SOURCE_DIR}/scripts/format --check)
# The include roots of src/CMakeLists.txt: an upward include does not compile.
add_test(NAME style.include_roots
         COMMAND ${CMAKE_SOURCE_DIR}/tests/style/include_roots.sh ${CMAKE_CXX_COMPILER} ${CMAKE_BINARY_DIR}/include
                 ${CMAKE_BINARY_DIR}/style-data/include_roots)
