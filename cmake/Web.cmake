# The browser build's side of the shared build helpers (included from Loom.cmake under Emscripten).
# Libraries come from scripts/web-deps (Debian's sources built with emcc); header-only libraries are one
# folder each under LOOM_WEB_HEADERS, so the compiler never sees all of /usr/include. The web preset
# leaves warnings as warnings (LOOM_WERROR OFF): the native presets hold our code to -Werror, and a
# warning only clang 14 gives must not stop the browser build of code the native builds accept.

# Exceptions as wasm instructions: smaller and faster than the JavaScript emulation.
add_compile_options(-fwasm-exceptions)
# clang 14 has only <experimental/coroutine> (see platform/core/CoroutineCompat.h) and warns on its use.
list(APPEND LOOM_WARNINGS -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# Header-only libraries, each in a folder of its own (made by scripts/web-deps): glm and CLI11 for
# everyone (loom_thirdparty), nlohmann only for the modules that link JSON.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LOOM_WEB_HEADERS}/nlohmann)
set(LOOM_WEB_HEADER_DIRS ${LOOM_WEB_HEADERS}/glm ${LOOM_WEB_HEADERS}/CLI)

# SQLite's prefix changes with the options it is built with (scripts/web-deps): a build folder that found
# an older copy takes the one current.cmake names now.
set(SQLite3_INCLUDE_DIR ${LOOM_WEB_SQLITE}/include CACHE PATH "SQLite's headers (scripts/web-deps)" FORCE)
set(SQLite3_LIBRARY ${LOOM_WEB_SQLITE}/lib/libsqlite3.a CACHE FILEPATH "SQLite (scripts/web-deps)" FORCE)

add_library(Bullet::Bullet INTERFACE IMPORTED)
target_include_directories(Bullet::Bullet SYSTEM INTERFACE ${LOOM_WEB_BULLET}/include/bullet)
foreach(lib BulletSoftBody BulletDynamics BulletCollision LinearMath)
  target_link_libraries(Bullet::Bullet INTERFACE ${LOOM_WEB_BULLET}/lib/lib${lib}.a)
endforeach()

# A test program runs under node with the real file system (fixtures, assets, temporary stores).
function(loom_web_test_program name)
  target_link_options(${name} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    -sINITIAL_MEMORY=64MB
    # A test that starts a process or listens through OpenAL's loopback device is skipped there
    # (tests/support/TestEnvironment.cpp).
    LINKER:--wrap=popen LINKER:--wrap=system LINKER:--wrap=fork LINKER:--wrap=alcIsExtensionPresent)
endfunction()
