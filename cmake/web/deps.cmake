# The browser build's libraries: scripts/web-deps builds them with emscripten from Debian's source
# packages into one folder (PM_WEB_DEPS). They get the names the native build's find_package and
# pkg-config give, so the layers link the same targets either way.
if(NOT PM_WEB_DEPS OR NOT EXISTS ${PM_WEB_DEPS}/.done)
  message(FATAL_ERROR "the browser build needs its libraries: run scripts/web-deps and pass -DPM_WEB_DEPS=<the folder it prints>")
endif()

function(pm_web_target name)
  cmake_parse_arguments(T "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM T_LIBS PREPEND ${PM_WEB_DEPS}/lib/)
  list(TRANSFORM T_INCLUDES PREPEND ${PM_WEB_DEPS}/include/)
  list(APPEND T_INCLUDES ${PM_WEB_DEPS}/include)
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${T_LIBS}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}")
endfunction()

pm_web_target(SQLite::SQLite3 LIBS libsqlite3.a)
pm_web_target(PkgConfig::BULLET LIBS libBulletDynamics.a libBulletCollision.a libLinearMath.a INCLUDES bullet)
pm_web_target(PkgConfig::STB LIBS libstb.a INCLUDES stb)
pm_web_target(nlohmann_json::nlohmann_json)
pm_web_target(PkgConfig::PM_SDL2 LIBS libSDL2.a INCLUDES SDL2)
# No threads, no libcurl (requests go through the browser's fetch), no test servers.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED GLOBAL)
