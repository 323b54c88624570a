# Shared build helpers. Every module is a library made of the .cpp files in its folder (and in its
# internal/ folder), so a new source file needs no edit here; what a module links is declared once, where
# the module is declared: DEPS are part of its surface (their headers appear in its headers), PRIVATE_DEPS
# are what only its own files use (Bullet, SQLite, GL), so nothing above it can reach them.

set(LOOM_WARNINGS -Wall -Wextra -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND LOOM_WARNINGS -Wshadow=local)
else()
  list(APPEND LOOM_WARNINGS -Wshadow-uncaptured-local)
endif()
# Warnings are errors in the presets and CI (LOOM_WERROR ON there), not in a plain `cmake -B build`: a
# compiler or library version we have not met can warn falsely (GCC 12's libstdc++ does at -O3), and
# that must not stop someone from building the game.
if(LOOM_WERROR)
  list(APPEND LOOM_WARNINGS -Werror)
endif()

find_package(fmt REQUIRED)
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/Web.cmake)
else()
  find_package(PkgConfig REQUIRED)
  find_package(nlohmann_json REQUIRED)
endif()

# Third-party headers are SYSTEM includes: their warnings are not ours to fix. JSON is not among them:
# only the modules that read or write JSON link it, privately (see platform/CMakeLists.txt).
add_library(loom_thirdparty INTERFACE)
target_include_directories(loom_thirdparty SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(loom_thirdparty INTERFACE fmt::fmt)
if(EMSCRIPTEN)
  target_include_directories(loom_thirdparty SYSTEM INTERFACE ${LOOM_WEB_HEADER_DIRS})
endif()

# Modules are shared libraries natively and static archives in the browser; LOOM_LIBRARY_KIND=STATIC
# (preset "static") builds the native program from archives too. Component types register themselves
# from static initialisers, and a linker drops the archive members nothing names, so programs link our
# archives whole (loom_link_modules below).
set(LOOM_LIBRARY_KIND "" CACHE STRING "SHARED or STATIC; empty: SHARED natively, STATIC in the browser")
if(NOT LOOM_LIBRARY_KIND)
  if(EMSCRIPTEN)
    set(LOOM_LIBRARY_KIND STATIC)
  else()
    set(LOOM_LIBRARY_KIND SHARED)
  endif()
endif()
if(NOT LOOM_LIBRARY_KIND MATCHES "^(SHARED|STATIC)$")
  message(FATAL_ERROR "LOOM_LIBRARY_KIND is '${LOOM_LIBRARY_KIND}'; expected SHARED or STATIC")
endif()
if(LOOM_LIBRARY_KIND STREQUAL "SHARED")
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_link_options(LINKER:--no-as-needed)
endif()
# Every symbol the program and its libraries call is bound when they load, not on its first call: bound
# lazily, the game scene's first frame (which is the first to call most of the game) spent about a third
# of its time in the dynamic linker, and a level's first frames their share again.
if(NOT EMSCRIPTEN)
  add_link_options(LINKER:-z,now)
endif()

# Include roots: every library of ours has a folder of its own, build/include/<target>, that holds links
# to its source folder's entries as paths from the tree's top, so `#include "platform/core/Scene.h"`
# reads the same everywhere. A target sees the roots of what it links (directly, or through a library's
# DEPS) and nothing else: an include of a module it does not stand on fails to compile with the
# compiler's own "No such file or directory". A nested folder that is a library of its own (render/gl
# in render, level/editor in level) is left out of its parent's root.

# loom_link_entries(<dst> <src> "<skipped>"): links <dst>/<entry> to <src>/<entry> for every entry of
# <src>, but the subfolders in <skipped> (paths from <src>), descending into a folder that holds one.
# The folder is read again at build time, so a new header is found without a hand-run of cmake.
function(loom_link_entries dst src skipped)
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${src} ${src}/*)
  file(MAKE_DIRECTORY ${dst})
  foreach(e ${entries})
    set(inner "")
    set(skip FALSE)
    foreach(s ${skipped})
      string(FIND "${s}" "${e}/" at)
      if(s STREQUAL e)
        set(skip TRUE)
      elseif(at EQUAL 0)
        string(LENGTH "${e}/" n)
        string(SUBSTRING "${s}" ${n} -1 rest)
        list(APPEND inner ${rest})
      endif()
    endforeach()
    if(skip)
      continue()
    elseif(inner)
      loom_link_entries(${dst}/${e} ${src}/${e} "${inner}")
    else()
      file(CREATE_LINK ${src}/${e} ${dst}/${e} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# loom_include_root(<name> <folders...> [SKIP subfolders...]): the root build/include/<name> with the given
# folders of the tree (paths from its top) in it, each but its SKIP subfolders (paths from the tree's
# top); its path goes into the variable LOOM_ROOT_<name>.
function(loom_include_root name)
  cmake_parse_arguments(R "" "" "SKIP" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${root})
  foreach(f ${R_UNPARSED_ARGUMENTS})
    set(skipped "")
    foreach(s ${R_SKIP})
      string(FIND "${s}" "${f}/" at)
      if(at EQUAL 0)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/${f} ${CMAKE_SOURCE_DIR}/${s})
        list(APPEND skipped ${rel})
      endif()
    endforeach()
    loom_link_entries(${root}/${f} ${CMAKE_SOURCE_DIR}/${f} "${skipped}")
  endforeach()
  set(LOOM_ROOT_${name} ${root} PARENT_SCOPE)
endfunction()

# loom_module(<target> <folder> [DEPS libs...] [PRIVATE_DEPS libs...] [EXCLUDE files...])
# A library of <folder>/*.cpp and <folder>/internal/*.cpp, or an interface library while the folder has
# none. Its root holds the folder's files and its internal/ folder; any other subfolder is a module of
# its own (platform/render/gl is not part of platform/render).
function(loom_module target folder)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  file(GLOB subfolders LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${path}/*)
  set(nested "")
  foreach(d ${subfolders})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${d} AND NOT d STREQUAL "${path}/internal")
      list(APPEND nested ${d})
    endif()
  endforeach()
  loom_include_root(${target} ${path} SKIP ${nested})
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/internal/*.cpp)
  foreach(x ${M_EXCLUDE})  # files left out of this build (the desktop window in the browser)
    list(FILTER srcs EXCLUDE REGEX "/${x}$")
  endforeach()
  loom_library(${target} "${srcs}" ${LOOM_ROOT_${target}} "${M_DEPS}" "${M_PRIVATE_DEPS}")
endfunction()

# Shared libraries of ours are linked with -z defs: a symbol none of a library's declared dependencies
# defines (a call up into a higher module) fails its link; tests/fences links a probe with the same
# flags. The sanitizer builds (asan, fuzz) leave it out: a sanitizer's runtime may be linked into the
# program only (clang does so), and then every library would fail.
set(LOOM_MODULE_LINK_FLAGS "")
if(LOOM_LIBRARY_KIND STREQUAL "SHARED" AND NOT LOOM_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(LOOM_MODULE_LINK_FLAGS -Wl,-z,defs)
endif()

# loom_library(<target> "<sources>" <include root> "<deps>" "<private deps>"): a library of ours (an
# interface library when there are no sources), recorded for loom_link_modules.
function(loom_library target srcs root deps private_deps)
  if(srcs)
    add_library(${target} ${LOOM_LIBRARY_KIND} ${srcs})
    target_include_directories(${target} PUBLIC ${root})
    target_compile_options(${target} PRIVATE ${LOOM_WARNINGS})
    # No <target>_EXPORTS define (nothing of ours reads it): it would make each module's flags differ,
    # and the modules share one precompiled header.
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    loom_precompiled_headers(${target} LIBRARY)
    target_link_libraries(${target} PUBLIC loom_thirdparty ${deps} PRIVATE ${private_deps})
    target_link_options(${target} PRIVATE ${LOOM_MODULE_LINK_FLAGS})
    set_property(GLOBAL APPEND PROPERTY LOOM_ARCHIVES ${target})
    loom_after_layering_check(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE loom_thirdparty ${deps})
  endif()
  set_property(TARGET ${target} PROPERTY LOOM_DEPS ${deps} ${private_deps})
endfunction()

# Nothing of ours compiles before the tree's #include lines are checked (tools/layering).
function(loom_after_layering_check target)
  if(TARGET loom_layering_check)
    add_dependencies(${target} loom_layering_check)
  endif()
endfunction()

# loom_group(<target> libs...): one name for several modules (an interface library).
function(loom_group target)
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${ARGN})
  set_property(TARGET ${target} PROPERTY LOOM_DEPS ${ARGN})
endfunction()

# Our modules that <roots> stand on, themselves included, into the variable <out>.
function(loom_closure out)
  set(seen "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    get_property(is_loom TARGET ${t} PROPERTY LOOM_DEPS SET)
    if(NOT is_loom)
      continue()
    endif()
    list(APPEND seen ${t})
    get_property(deps TARGET ${t} PROPERTY LOOM_DEPS)
    list(APPEND todo ${deps})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# loom_link_modules(<program> libs...): links a program to our modules. With static archives, every
# member of every archive it stands on goes in (the whole-archive block comes first, so the plain
# archives CMake adds after it have nothing left to contribute and add nothing twice).
function(loom_link_modules program)
  if(LOOM_LIBRARY_KIND STREQUAL "STATIC")
    loom_closure(mods ${ARGN})
    get_property(archives GLOBAL PROPERTY LOOM_ARCHIVES)
    set(files "")
    foreach(m ${mods})
      if(m IN_LIST archives)
        list(APPEND files $<TARGET_FILE:${m}>)
        add_dependencies(${program} ${m})
      endif()
    endforeach()
    target_link_libraries(${program} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive)
  endif()
  target_link_libraries(${program} PRIVATE ${ARGN})
endfunction()

# Outside Debug builds, test programs are optimised for debugging (-Og) and carry line tables only (-g1:
# a failure's stack still names files and lines; the debug preset keeps full debug info for stepping
# through a test). The code under test is in the libraries, built as the game ships; a test's own code
# is assertions, fixtures and GoogleTest's expansion, which at -O2 with full debug info took 2.7 times
# as long to compile, for no gain in what a test checks (a clean build spent half its time there).
# The browser build keeps its own flags for its tests (they run under node, where -O2 matters).
if(NOT EMSCRIPTEN)
  set(LOOM_TEST_OPTIMIZE $<$<NOT:$<CONFIG:Debug>>:-Og$<SEMICOLON>-g1>)
endif()

# Precompiled headers: the standard and third-party headers nearly every file of ours reads are compiled
# once per kind of target and reused by the rest of that kind (same compiler flags; the include paths
# and the defines they add name nothing in these headers). The test programs' header holds GoogleTest as
# well. JSON stays out: only the modules that read or write data see it. With ccache in front of the
# compiler, the reuse needs its pch sloppiness and GCC's -fpch-preprocess, or ccache would not cache an
# object that uses one.
set(LOOM_PCH_HEADERS <fmt/format.h> <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/mat4x4.hpp>
  <glm/gtc/quaternion.hpp> <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string>
  <string_view> <unordered_map> <utility> <vector>)
set(LOOM_TEST_PCH_HEADERS <gtest/gtest.h> ${LOOM_PCH_HEADERS} <filesystem> <fstream> <set>)

# loom_precompiled_headers(<target> LIBRARY|TEST): the first target of a kind compiles the header.
function(loom_precompiled_headers target kind)
  if(EMSCRIPTEN)
    return()  # not tried with Emscripten's compiler driver
  endif()
  get_property(owner GLOBAL PROPERTY LOOM_PCH_OWNER_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    if(kind STREQUAL "TEST")
      target_precompile_headers(${target} PRIVATE ${LOOM_TEST_PCH_HEADERS})
    else()
      target_precompile_headers(${target} PRIVATE ${LOOM_PCH_HEADERS})
    endif()
    set_property(GLOBAL PROPERTY LOOM_PCH_OWNER_${kind} ${target})
  endif()
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CMAKE_CXX_COMPILER_LAUNCHER}")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
  endif()
endfunction()

# The test environment every test program links (tests/support/TestEnvironment.cpp), compiled once.
function(loom_test_environment)
  if(TARGET loom_test_environment)
    return()
  endif()
  add_library(loom_test_environment OBJECT ${CMAKE_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  target_compile_options(loom_test_environment PRIVATE ${LOOM_WARNINGS})
  # The tests' own headers (fixtures, helpers), and no other folder of the tree.
  loom_include_root(tests tests)
  set_property(GLOBAL PROPERTY LOOM_TESTS_ROOT ${LOOM_ROOT_tests})
  target_include_directories(loom_test_environment PRIVATE ${LOOM_ROOT_tests})
  target_link_libraries(loom_test_environment PRIVATE platform_core)
endfunction()

# loom_test(<name> <folder> [DEPS libs...]): one GoogleTest program per test folder. It sees the tests'
# own folder and the roots of the libraries it links.
function(loom_test name folder)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  loom_test_environment()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE loom_test_environment)
  target_compile_options(${name} PRIVATE ${LOOM_WARNINGS} ${LOOM_TEST_OPTIMIZE})
  loom_precompiled_headers(${name} TEST)
  get_property(tests_root GLOBAL PROPERTY LOOM_TESTS_ROOT)
  target_include_directories(${name} PRIVATE ${tests_root})
  loom_link_modules(${name} ${T_DEPS})
  # Tests may look inside the JSON that data files are read from and written to.
  target_link_libraries(${name} PRIVATE nlohmann_json::nlohmann_json GTest::gtest GTest::gmock GTest::gtest_main)
  if(EMSCRIPTEN)
    loom_web_test_program(${name})
  endif()
  target_compile_definitions(${name} PRIVATE
    LOOM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" LOOM_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # A case's CTest name is its GoogleTest name (a parameterised case names itself, see
  # tests/support/CaseNames.h), never the printed bytes of its parameter, so `ctest -R NAME` carries over
  # between builds.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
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
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  target_link_libraries(OpenAL::OpenAL INTERFACE PkgConfig::OPENAL)
else()
  # The browser's OpenAL (over Web Audio) comes with Emscripten.
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
  target_include_directories(OpenAL::OpenAL SYSTEM INTERFACE ${LOOM_WEB_HEADERS}/AL)
endif()
