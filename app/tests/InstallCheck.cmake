# Installs the build into a fresh prefix and plays a script with the installed galley from another
# folder: the command must find its data under the prefix, not in the sources or the build tree.
# Usage: cmake -DBUILD_DIR=<build> -DPREFIX=<folder> -DSCRIPT=<file> -DDRAW_MODULE=<path under the prefix>
#        -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${out}\n${err}")
endif()
foreach(path bin/galley ${DRAW_MODULE} share/galley/data/assets/catalogue.json
             share/galley/data/assets/looks.json share/galley/data/Truck1.plist
             share/galley/scripts/first-run.galley)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "the install has no ${path}")
  endif()
endforeach()
# Elsewhere, with the script copied out of the sources.
file(MAKE_DIRECTORY "${PREFIX}/elsewhere")
file(COPY "${SCRIPT}" DESTINATION "${PREFIX}/elsewhere")
get_filename_component(name "${SCRIPT}" NAME)
execute_process(COMMAND "${PREFIX}/bin/galley" --headless --script "${name}" --save-dir save
                WORKING_DIRECTORY "${PREFIX}/elsewhere"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "\"running\":\"MainScreen\"")
  message(FATAL_ERROR "the installed galley (exit ${status}):\n--- stdout:\n${out}\n--- stderr:\n${err}")
endif()
# Without a display its hint names the example script installed with it.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER= "${PREFIX}/bin/galley"
                WORKING_DIRECTORY "${PREFIX}/elsewhere"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "--script ${PREFIX}/share/galley/scripts/first-run\\.galley --screenshot")
  message(FATAL_ERROR "the installed galley's no-display hint (exit ${status}):\n${err}")
endif()
message("installed into ${PREFIX} and played ${name} from ${PREFIX}/elsewhere")
