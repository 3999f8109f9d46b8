# Fails when an include points up the layers of the game: engine < foundation < screens < kitchens
# < meta < app. A file may include its own folder and the folders below it; tests, bench and tools
# sit outside the layers and may include anything.
#
#   cmake -DROOT=<source tree> [-DALLOWED=<list file>] -P CheckLayers.cmake
#
# The list file names includes that still point up and are on their way out, one per line as
# "<including file> <included header>" (both from the tree's root); lines not starting with a
# lower-case letter are comments. An entry the tree no longer has fails too, so the list only
# shrinks.
if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "layers: ROOT must name the source tree (got '${ROOT}')")
endif()

set(layers engine foundation screens kitchens meta app)
set(allowed "")
if(ALLOWED AND EXISTS "${ALLOWED}")
  file(STRINGS "${ALLOWED}" allowed REGEX "^[a-z]")
endif()

set(upward 0)
set(scanned 0)
set(seen "")
list(LENGTH layers count)
math(EXPR last "${count} - 1")
foreach(rank RANGE ${last})
  list(GET layers ${rank} dir)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  foreach(file ${files})
    math(EXPR scanned "${scanned} + 1")
    file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([a-z]+)/([^\"]*)\".*$" "\\1;\\1/\\2" parts "${line}")
      list(GET parts 0 to)
      list(GET parts 1 header)
      list(FIND layers "${to}" toRank)
      if(toRank GREATER rank)
        list(FIND allowed "${file} ${header}" known)
        if(known EQUAL -1)
          message(SEND_ERROR "${file} includes ${header}: ${dir}/ may include only ${dir}/ and the layers below it")
          math(EXPR upward "${upward} + 1")
        else()
          list(APPEND seen "${file} ${header}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(scanned EQUAL 0)
  message(FATAL_ERROR "layers: no source file under ${ROOT}")
endif()
set(stale 0)
foreach(entry ${allowed})
  list(FIND seen "${entry}" found)
  if(found EQUAL -1)
    message(SEND_ERROR "'${entry}' is no longer included: remove it from ${ALLOWED}")
    math(EXPR stale "${stale} + 1")
  endif()
endforeach()

list(LENGTH seen known)
if(upward EQUAL 0 AND stale EQUAL 0)
  message(STATUS "layers: every include points down in ${scanned} files (${known} known exceptions)")
else()
  message(STATUS "layers: upward includes ${upward}, stale exceptions ${stale}")
endif()
