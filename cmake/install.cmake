# Installing the game into a prefix (cmake --install) and packaging it as a .deb (cpack -G DEB,
# or scripts/package): the program, the Java host's jar, the demo session, the desktop entry, the
# icon, the AppStream metainfo and the manual page, in the usual layout under the prefix.

include(GNUInstallDirs)
set(PM_APP_ID com.patrolmech.game)
set(PM_DIST ${CMAKE_SOURCE_DIR}/dist)
set(PM_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

# The version is the project's; the program prints it with --version.
target_compile_definitions(patrolmech PRIVATE PM_VERSION="${PROJECT_VERSION}")

install(TARGETS patrolmech RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/tests/scenarios/play_demo.scn DESTINATION ${CMAKE_INSTALL_DATADIR}/patrolmech)
install(FILES ${PM_DIST}/${PM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PM_DIST}/${PM_APP_ID}.metainfo.xml.in ${PM_DIST_OUT}/${PM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PM_DIST_OUT}/${PM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PM_DIST}/${PM_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page, its options written from the same table as --help.
add_custom_command(OUTPUT ${PM_DIST_OUT}/patrolmech.6.gz
                   COMMAND patrolmech-manpage ${PM_DIST}/patrolmech.6.in ${PROJECT_VERSION} ${PM_DIST_OUT}/patrolmech.6
                   COMMAND gzip -9nf ${PM_DIST_OUT}/patrolmech.6
                   DEPENDS patrolmech-manpage ${PM_DIST}/patrolmech.6.in
                   COMMENT "Writing the manual page patrolmech(6)")
set(PM_DIST_FILES ${PM_DIST_OUT}/patrolmech.6.gz)
install(FILES ${PM_DIST_OUT}/patrolmech.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The bitmap icons, drawn from the SVG by librsvg (scripts/deps.d/dist.list).
find_program(PM_RSVG_CONVERT rsvg-convert)
if(PM_RSVG_CONVERT)
  foreach(size 48 128 256)
    set(png ${PM_DIST_OUT}/icons/${size}/${PM_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PM_DIST_OUT}/icons/${size}
                       COMMAND ${PM_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${PM_DIST}/${PM_APP_ID}.svg
                       DEPENDS ${PM_DIST}/${PM_APP_ID}.svg)
    list(APPEND PM_DIST_FILES ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert not found (install librsvg2-bin): the install has only the scalable icon")
endif()
add_custom_target(patrolmech_dist ALL DEPENDS ${PM_DIST_FILES})

# The Java host's jar, when the JNI bridge is built (cmake/jni_host.cmake, included after this file).
function(pm_install_host_jar)
  if(TARGET patrolmech_host_jar)
    install_jar(patrolmech_host_jar DESTINATION ${CMAKE_INSTALL_DATADIR}/patrolmech)
  endif()
endfunction()
cmake_language(DEFER CALL pm_install_host_jar)

# The Debian package: patrolmech_<version>_<arch>.deb. Depends come from the libraries the program
# links (dpkg-shlibdeps), the CJK font of its labels and, with the window, the EGL that SDL opens
# at run time; a Java runtime is only needed by --host jni, whose libjvm is opened at run time.
# A macro deferred to the end, so the layers' own cmake files have said what they build.
macro(pm_package)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME patrolmech)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_CONTACT "The Patrol Mech developers <developers@patrolmech.com>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action game: a police car that turns into a fighting robot")
  set(CPACK_PACKAGE_DESCRIPTION "You drive a police car through a city full of traffic and pedestrians,
and the car transforms into a walking robot with a gun and missiles, and back.
Ten missions play against a countdown; progress is kept between runs.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "openjdk-17-jre-headless | default-jre-headless")
  if(TARGET patrolmech_window)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libegl1")
    string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", libgl1-mesa-dri")
  endif()
  set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
  include(CPack)
endmacro()
cmake_language(DEFER CALL pm_package)

if(PM_TESTS)
  # Installed into a temporary prefix, the program runs from there; the .deb holds what it must.
  add_test(NAME package.install_prefix
           COMMAND ${CMAKE_SOURCE_DIR}/tests/package/install_prefix.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
                   ${CMAKE_BINARY_DIR}/package-data/install_prefix)
  add_test(NAME package.deb
           COMMAND ${CMAKE_SOURCE_DIR}/tests/package/deb.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
                   ${CMAKE_BINARY_DIR}/package-data/deb)
  add_test(NAME package.validate
           COMMAND ${CMAKE_SOURCE_DIR}/tests/package/validate.sh $<TARGET_FILE:patrolmech> ${PM_DIST}/${PM_APP_ID}.desktop
                   ${PM_DIST_OUT}/${PM_APP_ID}.metainfo.xml ${PM_DIST_OUT}/patrolmech.6.gz)
endif()
