# Proves that platform/ is the only door to Qt: compiles probe sources with the
# exact command line the build uses for one of TARGET's sources (taken from
# compile_commands.json) and checks what they can include.
#
#   cmake -DCOMMANDS=<compile_commands.json> -DTARGET=<library> -DQT=FAIL|PASS
#         -DWORK_DIR=<scratch directory> -P layer_check.cmake
#
# QT=FAIL (a library outside platform/): `#include <QString>` must fail, and
# fail for want of that header. QT=PASS (platform itself): it must compile, which
# shows that the probe is sound and that only the flags keep Qt out. In both
# cases a probe that includes a public platform header and <string> must
# compile, so a failure cannot come from a broken command line.

foreach(var COMMANDS TARGET QT WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "layer_check: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${COMMANDS}")
  message(FATAL_ERROR "layer_check: ${COMMANDS} does not exist (configure with CMAKE_EXPORT_COMPILE_COMMANDS)")
endif()

# The first compile command of one of TARGET's own sources.
file(READ "${COMMANDS}" json)
string(JSON count LENGTH "${json}")
set(command "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON entry_command GET "${json}" ${i} command)
    if(entry_command MATCHES "CMakeFiles/${TARGET}\\.dir/")
      set(command "${entry_command}")
      string(JSON directory GET "${json}" ${i} directory)
      string(JSON source GET "${json}" ${i} file)
      break()
    endif()
  endforeach()
endif()
if(command STREQUAL "")
  message(FATAL_ERROR "layer_check: no compile command of ${TARGET} in ${COMMANDS}")
endif()

# The same command line without its source, its output and its dependency file.
separate_arguments(args UNIX_COMMAND "${command}")
set(flags "")
set(skip_next FALSE)
foreach(arg IN LISTS args)
  if(skip_next)
    set(skip_next FALSE)
  elseif(arg MATCHES "^-(o|MF|MT|MQ)$")
    set(skip_next TRUE)
  elseif(arg MATCHES "^-(c|MD|MMD)$" OR arg STREQUAL source)
  else()
    list(APPEND flags "${arg}")
  endif()
endforeach()

file(MAKE_DIRECTORY "${WORK_DIR}")

# Compiles a probe made of text; sets <rc>_rc and <rc>_err.
function(compile_probe name text)
  file(WRITE "${WORK_DIR}/${name}.cpp" "${text}")
  execute_process(
    COMMAND ${flags} -c "${WORK_DIR}/${name}.cpp" -o "${WORK_DIR}/${name}.o"
    WORKING_DIRECTORY "${directory}"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  set(${name}_rc "${rc}" PARENT_SCOPE)
  set(${name}_err "${out}${err}" PARENT_SCOPE)
endfunction()

compile_probe(platform_probe [=[
#include <string>

#include "platform/text.h"

std::string Probe() { return platform::text::Sjis("probe"); }
]=])
if(NOT platform_probe_rc EQUAL 0)
  message(FATAL_ERROR "layer_check: with the flags of ${TARGET} a public platform header does not compile:\n"
                      "${platform_probe_err}")
endif()

compile_probe(qt_probe [=[
#include <QString>

QString Probe() { return QString::fromUtf8("probe"); }
]=])
if(QT STREQUAL "FAIL")
  if(qt_probe_rc EQUAL 0)
    message(FATAL_ERROR "layer_check: ${TARGET} can include <QString>; only platform/ may see Qt")
  endif()
  if(NOT qt_probe_err MATCHES "QString(: No such file|' file not found)")
    message(FATAL_ERROR "layer_check: the <QString> probe failed for another reason:\n${qt_probe_err}")
  endif()
  message(STATUS "${TARGET}: <QString> is out of reach, platform/text.h compiles")
elseif(QT STREQUAL "PASS")
  if(NOT qt_probe_rc EQUAL 0)
    message(FATAL_ERROR "layer_check: with the flags of ${TARGET} <QString> does not compile:\n${qt_probe_err}")
  endif()
  message(STATUS "${TARGET}: <QString> and platform/text.h compile")
else()
  message(FATAL_ERROR "layer_check: QT is FAIL or PASS, not ${QT}")
endif()
