# The include rules between the program's folders, read off the sources: each
# rule names the files it covers (a folder, recursively) and the includes they
# must not have, with the exceptions it allows.
#
#   cmake -DSOURCE_DIR=<project root> -P include_rules.cmake

if(NOT DEFINED SOURCE_DIR)
  message(FATAL_ERROR "include_rules: SOURCE_DIR is not set")
endif()

set(violations "")
set(checked 0)

# rule(<folder> <forbidden include prefix> [ALLOW <include>...])
function(rule folder forbidden)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ALLOW")
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  if(NOT files)
    message(FATAL_ERROR "include_rules: no sources in ${folder}")
  endif()
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      string(FIND "${included}" "${forbidden}" at)
      if(NOT at EQUAL 0)
        continue()
      endif()
      list(FIND arg_ALLOW "${included}" allowed)
      if(allowed GREATER -1)
        continue()
      endif()
      file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
      list(APPEND violations "${rel} includes ${included} (${folder}/ must not include ${forbidden})")
    endforeach()
  endforeach()
  math(EXPR n "${checked} + 1")
  set(checked ${n} PARENT_SCOPE)
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

# The window and the application reach the connections through notify/ only.
rule(ui net/)
rule(app net/)
# The headless run has no window of the program's.
rule(app/console ui/)
# The run and its parts never reach up to the window, the scheduler or the application.
rule(notify ui/)
rule(notify schedule/)
rule(notify app/)
# A session knows the run only through the step interface.
rule(notify/session notify/run/ ALLOW notify/run/publish_step.h)
# Texts, update answers and addresses know neither the run nor the sessions.
foreach(folder notify/text notify/update notify/address)
  rule(${folder} notify/run/)
  rule(${folder} notify/session/)
endforeach()
# The history hears the run as its listener; it knows no session.
rule(notify/history notify/session/)
# The scheduler decides; the window carries out.
rule(schedule ui/)
rule(schedule notify/run/)
rule(schedule notify/session/)

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "include rules broken:\n  ${text}")
endif()
message(STATUS "include rules: ${checked} rules hold")
