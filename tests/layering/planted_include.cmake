# The direction check must catch what it is for: copies of src/ with one include planted
# against the directions each must fail, naming the file; the untouched copy must pass.
#   cmake -DROOT=<repository> -DWORK=<scratch folder> -DCHECK=<check_directions.cmake> -P ...
set(plants
    "main/form1_browser.cpp|viewers/form3.h"       # the main window reaching up to a viewer
    "player/player.cpp|main/form1.h"               # a part reaching up to the window
    "toolkit/image.cpp|media/picture_decoder.h"    # the toolkit reaching sideways
    "viewers/form3.cpp|toolkit/sdl/sdl_backend.h"  # logic naming the real backend
    "toolkit/form.cpp|toolkit/sdl/sdl_backend.h"   # the toolkit's core naming it
    "main/form1_media.cpp|desktop/mpris_sdbus.h"   # the window reaching the desktop's bus
)
function(run_check root out_result out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(COPY ${ROOT}/src DESTINATION ${WORK})
run_check(${WORK} result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the untouched copy fails:\n${text}")
endif()
foreach(plant ${plants})
  string(REPLACE "|" ";" parts "${plant}")
  list(GET parts 0 file)
  list(GET parts 1 header)
  file(READ ${ROOT}/src/${file} original)
  file(WRITE ${WORK}/src/${file} "#include \"${header}\"\n${original}")
  run_check(${WORK} result text)
  file(WRITE ${WORK}/src/${file} "${original}")
  if(result EQUAL 0 OR NOT text MATCHES "src/${file}")
    message(FATAL_ERROR "#include \"${header}\" planted in src/${file} passed:\n${text}")
  endif()
  message(STATUS "caught: ${file} including ${header}")
endforeach()
