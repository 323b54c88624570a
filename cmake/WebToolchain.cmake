# The browser build's toolchain: Debian's Emscripten, plus the libraries scripts/web-deps built from
# Debian's source packages (found through the current.cmake it writes). Used by the `web` preset.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(DEFINED ENV{LOOM_WEB_DEPS})
  set(LOOM_WEB_DEPS_ROOT "$ENV{LOOM_WEB_DEPS}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(LOOM_WEB_DEPS_ROOT "$ENV{XDG_CACHE_HOME}/loomline/web-deps")
else()
  set(LOOM_WEB_DEPS_ROOT "$ENV{HOME}/.cache/loomline/web-deps")
endif()
if(NOT EXISTS "${LOOM_WEB_DEPS_ROOT}/current.cmake")
  message(FATAL_ERROR "The browser build's libraries are not built: run scripts/setup web")
endif()
include("${LOOM_WEB_DEPS_ROOT}/current.cmake")
list(APPEND CMAKE_FIND_ROOT_PATH ${LOOM_WEB_BULLET} ${LOOM_WEB_SQLITE} ${LOOM_WEB_FMT} ${LOOM_WEB_GTEST})

# Test programs (and GoogleTest's discovery) run under node, which needs these to load the output.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/web-node" CACHE FILEPATH "" FORCE)
