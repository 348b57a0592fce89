# The JNI host bridge (patrolmech_jni), the desktop Java host (patrolmech-host.jar) and their tests
# in a process of their own: a JVM can be created only once per process.

# Debian's JDK (scripts/deps.d/jni.list) unless JAVA_HOME names another one.
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64/include/jni.h)
  set(ENV{JAVA_HOME} /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(JNI COMPONENTS JVM)
find_package(Java COMPONENTS Development)
if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE OR NOT JAVA_JVM_LIBRARY)
  message(STATUS "JNI host bridge skipped: no JDK found (install openjdk-17-jdk-headless)")
  return()
endif()
include(UseJava)

set(CMAKE_JAVA_COMPILE_FLAGS -Xlint:all -Werror)

file(GLOB PM_HOST_JAVA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/android/host/src/com/patrolmech/host/*.java)
add_jar(patrolmech_host_jar SOURCES ${PM_HOST_JAVA} OUTPUT_NAME patrolmech-host)
get_target_property(PM_HOST_JAR patrolmech_host_jar JAR_FILE)

file(GLOB PM_JNI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/host/jni/*.cpp)
add_library(patrolmech_jni STATIC ${PM_JNI_SOURCES})
target_include_directories(patrolmech_jni PUBLIC ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2})
target_include_directories(patrolmech_jni PRIVATE ${CMAKE_BINARY_DIR}/include/platform)  # platform code
# libjvm is opened at run time (a Java runtime is only recommended by the package).
target_link_libraries(patrolmech_jni PUBLIC patrolmech_platform ${CMAKE_DL_LIBS})
target_compile_definitions(patrolmech_jni PRIVATE PM_JNI_HOST_JAR="${PM_HOST_JAR}" PM_JVM_LIBRARY="${JAVA_JVM_LIBRARY}")
add_dependencies(patrolmech_jni patrolmech_host_jar)

# The program talks to a Java host with --host jni, in every build.
target_link_libraries(patrolmech PRIVATE patrolmech_jni)
target_compile_definitions(patrolmech PRIVATE PM_HAS_JNI=1)

if(NOT PM_TESTS)
  return()
endif()

file(GLOB PM_HOST_TEST_JAVA CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tests/platform/host/jni/java/com/patrolmech/hosttest/*.java)
add_jar(patrolmech_host_test_jar SOURCES ${PM_HOST_TEST_JAVA} OUTPUT_NAME patrolmech-host-test)
get_target_property(PM_HOST_TEST_JAR patrolmech_host_test_jar JAR_FILE)

file(GLOB PM_JNI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/platform/host/jni/*.cpp)
add_executable(jni_host_tests ${PM_JNI_TEST_SOURCES})
target_include_directories(jni_host_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(jni_host_tests PRIVATE patrolmech_jni patrolmech_core GTest::gtest GTest::gmock)
target_compile_definitions(jni_host_tests PRIVATE PM_HOST_JAR="${PM_HOST_JAR}"
                                                  PM_HOST_TEST_JAR="${PM_HOST_TEST_JAR}")
add_dependencies(jni_host_tests patrolmech_host_test_jar)
# The JVM's own SIGSEGV-based checks and its threads' stacks are not the sanitizer's business.
gtest_discover_tests(jni_host_tests DISCOVERY_TIMEOUT 60 PROPERTIES
                     ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:detect_stack_use_after_return=0")

if(TARGET patrolmech_jni)
  add_test(NAME e2e.jni_form_switch
           COMMAND ${CMAKE_COMMAND} -E env
                   "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:detect_stack_use_after_return=0"
                   $<TARGET_FILE:patrolmech> --headless --host jni --channel VIVO
                   --data-dir ${CMAKE_BINARY_DIR}/e2e-data/jni_form_switch
                   --scenario ${CMAKE_SOURCE_DIR}/tests/e2e/jni_form_switch.scn)
  add_test(NAME e2e.jni_transcript
           COMMAND ${CMAKE_COMMAND} -E env
                   "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:detect_stack_use_after_return=0"
                   ${CMAKE_SOURCE_DIR}/tests/e2e/jni_transcript.sh $<TARGET_FILE:patrolmech>
                   ${CMAKE_SOURCE_DIR}/tests/e2e/jni_form_switch.scn
                   ${CMAKE_BINARY_DIR}/e2e-data/jni_transcript)
endif()
