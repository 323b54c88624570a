# Shared build helpers. Every module is a static library made of the .cpp files in its folder, so a new
# source file needs no edit here; what a module links is declared once, where the module is declared.

set(LOOM_WARNINGS -Wall -Wextra -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND LOOM_WARNINGS -Wshadow=local)
else()
  list(APPEND LOOM_WARNINGS -Wshadow-uncaptured-local)
endif()
if(LOOM_WERROR)
  list(APPEND LOOM_WARNINGS -Werror)
endif()

find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)

# Third-party headers are SYSTEM includes: their warnings are not ours to fix.
add_library(loom_thirdparty INTERFACE)
target_include_directories(loom_thirdparty SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(loom_thirdparty INTERFACE fmt::fmt nlohmann_json::nlohmann_json)

# Modules are shared libraries natively: component types register themselves from static initialisers,
# and a static archive would drop the files nothing references by name. The browser build links static
# archives whole instead.
if(EMSCRIPTEN)
  set(LOOM_LIBRARY_KIND STATIC)
else()
  set(LOOM_LIBRARY_KIND SHARED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_link_options(LINKER:--no-as-needed)
endif()

# loom_module(<target> <folder> [DEPS libs...])
# A library of <folder>/*.cpp (not recursive), or an interface library while the folder has none.
function(loom_module target folder)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(srcs)
    add_library(${target} ${LOOM_LIBRARY_KIND} ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${LOOM_WARNINGS})
    target_link_libraries(${target} PUBLIC loom_thirdparty ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE loom_thirdparty ${M_DEPS})
  endif()
endfunction()

# loom_test(<name> <folder> [DEPS libs...]): one GoogleTest program per test folder.
function(loom_test name folder)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  target_compile_options(${name} PRIVATE ${LOOM_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    LOOM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" LOOM_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LOOM_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

find_package(SQLite3 REQUIRED)
find_package(GTest)
if(NOT EMSCRIPTEN)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  add_library(Bullet::Bullet INTERFACE IMPORTED)
  target_link_libraries(Bullet::Bullet INTERFACE PkgConfig::BULLET)
  pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
  pkg_check_modules(EGLPC REQUIRED IMPORTED_TARGET egl)
  add_library(GLES::GLES INTERFACE IMPORTED)
  target_link_libraries(GLES::GLES INTERFACE PkgConfig::GLESV2)
  add_library(EGL::EGL INTERFACE IMPORTED)
  target_link_libraries(EGL::EGL INTERFACE PkgConfig::EGLPC)
  find_package(glfw3 REQUIRED)
  pkg_check_modules(OPENAL IMPORTED_TARGET openal)
endif()
