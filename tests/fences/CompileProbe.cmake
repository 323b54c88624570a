# A fence of the build, tested the way a change would meet it: a file of the tree compiled with its own
# compile command (from the build's compile_commands.json), once as it is, which must compile, and once
# with a probe, which must fail with the compiler's own message matching EXPECT.
#
#   cmake -DCOMMANDS=<build>/compile_commands.json -DSOURCE=<a file of the tree> -DWORK=<scratch folder>
#         -DPROBE=<file appended to the source> -DEXPECT=<regular expression> -P CompileProbe.cmake
#   cmake ... -DSOURCE=<file> -DFENCED=<h1|h2|...> -DALLOWED=<h1|...> -DEXPECT=<...> -P CompileProbe.cmake
#     each header (<x.h> or "x.h") included alone with the source's command: a fenced one must fail
#     with EXPECT, an allowed one must compile.
#   cmake -DLINK=<compiler> -DLINK_FLAGS=<a shared module's link flags> -DPROBE=<file> -DWORK=<folder>
#         -DEXPECT=<...> -P CompileProbe.cmake
#     links the probe alone into a shared library as the build links a module: without LOOM_PROBE_CALL
#     it must link, with it it must fail.

cmake_minimum_required(VERSION 3.20)

function(run out_rc out_text)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${o}${e}" PARENT_SCOPE)
endfunction()

# What is wrong with a probe that should fail (empty when it failed as EXPECT says), into <out>.
function(judge out rc text)
  if(rc EQUAL 0)
    set(${out} "it compiled: the fence is open" PARENT_SCOPE)
  elseif(NOT text MATCHES "${EXPECT}")
    set(${out} "it failed, but not with a message matching '${EXPECT}'" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(MAKE_DIRECTORY ${WORK})

if(DEFINED LINK)
  get_filename_component(name ${PROBE} NAME_WE)
  separate_arguments(flags UNIX_COMMAND "${LINK_FLAGS}")
  run(rc text ${LINK} -std=c++20 -fPIC -shared ${PROBE} -o ${WORK}/${name}-alone.so ${flags})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the probe does not link even without its call:\n${text}")
  endif()
  run(rc text ${LINK} -std=c++20 -fPIC -shared -DLOOM_PROBE_CALL ${PROBE} -o ${WORK}/${name}.so ${flags})
  message("${text}")
  judge(wrong "${rc}" "${text}")
  if(wrong)
    message(FATAL_ERROR "${PROBE}: ${wrong}")
  endif()
  return()
endif()

# The source's compile command, without its output, dependency file and source.
file(READ ${COMMANDS} json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(command "")
foreach(i RANGE ${last})
  string(JSON file GET "${json}" ${i} file)
  file(REAL_PATH "${file}" file)
  if(file STREQUAL SOURCE)
    string(JSON command GET "${json}" ${i} command)
    break()
  endif()
endforeach()
if(command STREQUAL "")
  message(FATAL_ERROR "${SOURCE} has no compile command in ${COMMANDS}")
endif()
separate_arguments(words UNIX_COMMAND "${command}")
set(args "")
set(drop_next FALSE)
foreach(w ${words})
  if(drop_next)
    set(drop_next FALSE)
  elseif(w MATCHES "^-(o|c|MF|MT|MQ)$")
    set(drop_next TRUE)
  elseif(NOT w MATCHES "^-(MD|MMD)$")
    list(APPEND args "${w}")
  endif()
endforeach()
get_filename_component(folder ${SOURCE} DIRECTORY)
list(APPEND args -fsyntax-only -iquote ${folder})

run(rc text ${args} ${SOURCE})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not compile with its own command, so the probe would prove nothing:\n${text}")
endif()

if(DEFINED FENCED OR DEFINED ALLOWED)
  string(REPLACE "|" ";" fenced "${FENCED}")
  string(REPLACE "|" ";" allowed "${ALLOWED}")
  set(wrongs "")
  foreach(h ${fenced} ${allowed})
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" n "${h}")
    file(WRITE ${WORK}/${n}.cpp "#include ${h}\n")
    run(rc text ${args} ${WORK}/${n}.cpp)
    if(h IN_LIST fenced)
      message("${h}: ${text}")
      judge(wrong "${rc}" "${text}")
    elseif(NOT rc EQUAL 0)
      set(wrong "it should compile, and did not:\n${text}")
    else()
      message("${h}: compiles")
      set(wrong "")
    endif()
    if(wrong)
      string(APPEND wrongs "\n  ${h}: ${wrong}")
    endif()
  endforeach()
  if(wrongs)
    message(FATAL_ERROR "included alone with the command of ${SOURCE}:${wrongs}")
  endif()
  return()
endif()

file(READ ${SOURCE} original)
get_filename_component(name ${SOURCE} NAME)
file(READ ${PROBE} addition)
file(WRITE ${WORK}/${name} "${original}\n${addition}")
run(rc text ${args} ${WORK}/${name})
message("${text}")
judge(wrong "${rc}" "${text}")
if(wrong)
  message(FATAL_ERROR "${SOURCE} with ${PROBE}: ${wrong}")
endif()
