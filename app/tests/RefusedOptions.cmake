# Every option is checked before anything runs: each bad command line below exits 2 with a line
# saying why, prints nothing on standard output and writes nothing (no save folder, no picture).
# Usage: cmake -DGALLEY=<binary> -DWORK_DIR=<folder> -P RefusedOptions.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/read-only")
file(WRITE "${WORK_DIR}/ok.galley" "wait 0.1\ndump director\n")
file(CHMOD "${WORK_DIR}/read-only" DIRECTORY_PERMISSIONS OWNER_READ OWNER_EXECUTE)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)

# name | arguments (,-separated) | what standard error must say ("." for a ";", which CMake
# lists split at)
set(cases
  "frame width too big|--frame-width,9000|--frame-width needs a width in pixels, 1\\.\\.8192, got 9000"
  "frame width zero|--frame-width,0|--frame-width needs a width in pixels, 1\\.\\.8192, got 0"
  "screenshot not png|--screenshot,x.jpg|--screenshot writes a PNG: the name must end in \\.png, got x\\.jpg"
  "screenshot folder missing|--screenshot,nowhere/x.png|--screenshot nowhere/x\\.png: the folder nowhere does not exist"
  "screenshot is a folder|--screenshot,read-only.png/|--screenshot writes a PNG: the name must end in \\.png, got read-only\\.png/"
  "seconds headless|--seconds,3|--seconds closes the window after N seconds. a headless run ends with its script"
  "unpaced headless|--unpaced|--unpaced sets how a script's waits run in the window. headless waits are never paced"
  "second script|--script,ok.galley|--script is given twice. give it once"
  "second seed|--seed,1,--seed,2|--seed is given twice. give it once"
  "second headless|--headless|--headless is given twice. give it once")
if(NOT uid STREQUAL "0")
  list(APPEND cases "screenshot folder read-only|--screenshot,read-only/x.png|--screenshot read-only/x\\.png: the folder read-only is not writable")
endif()

set(failed "")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(LENGTH fields count)
  math(EXPR last "${count} - 1")
  list(GET fields ${last} expected)
  list(GET fields 1 args)
  string(REPLACE "," ";" args "${args}")
  execute_process(COMMAND "${GALLEY}" --headless --script ok.galley --save-dir save ${args}
                  WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^galley: ${expected}\n" OR EXISTS "${WORK_DIR}/save")
    string(APPEND failed "\n${name} (${args}): exit ${status}\n--- stdout:\n${out}--- stderr:\n${err}")
  endif()
  file(REMOVE_RECURSE "${WORK_DIR}/save")
endforeach()
file(CHMOD "${WORK_DIR}/read-only" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
if(failed)
  message(FATAL_ERROR "options not refused as they should be:${failed}")
endif()
list(LENGTH cases n)
message("${n} bad command lines refused")
