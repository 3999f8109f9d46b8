# Plays one script headless and in the window on a virtual display, each from a fresh save, and
# checks that the screenshot each saves is the same file: one drawing path, one default size (the
# window's waits unpaced: drawn as fast as they can, the last frame of each shown).
# Usage: cmake -DGALLEY=<binary> -DXVFB_RUN=<xvfb-run> -DSCRIPT=<file> -DWORK_DIR=<folder>
#              -P SameAsHeadless.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/headless" "${WORK_DIR}/window")
execute_process(COMMAND "${GALLEY}" --headless --script "${SCRIPT}" --save-dir "${WORK_DIR}/headless-save"
                WORKING_DIRECTORY "${WORK_DIR}/headless" RESULT_VARIABLE headless_exit)
execute_process(COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x1024x24" "${GALLEY}" --script "${SCRIPT}"
                        --unpaced --save-dir "${WORK_DIR}/window-save"
                WORKING_DIRECTORY "${WORK_DIR}/window" RESULT_VARIABLE window_exit)
if(NOT headless_exit EQUAL 0 OR NOT window_exit EQUAL 0)
  message(FATAL_ERROR "galley exited ${headless_exit} headless and ${window_exit} in the window")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/headless/same.png"
                        "${WORK_DIR}/window/same.png" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the window's screenshot differs from the headless one (see ${WORK_DIR})")
endif()
message(STATUS "the window and the headless screenshot are the same pixels")
