# The direction check must catch what it is for: copies of src/ with one include planted
# against the directions each must fail, naming the file; the untouched copy must pass.
# The same for the operating system's headers: each planted where only toolkit/os/ may name
# one must fail LAYERING_CHECK.
#   cmake -DROOT=<repository> -DWORK=<scratch folder> -DCHECK=<check_directions.cmake>
#         -DLAYERING_CHECK=<check_layering.cmake> -P ...
set(plants
    "main/form1_browser.cpp|viewers/form3.h"       # the main window reaching up to a viewer
    "player/player.cpp|main/form1.h"               # a part reaching up to the window
    "toolkit/image.cpp|media/picture_decoder.h"    # the toolkit reaching sideways
    "viewers/form3.cpp|toolkit/sdl/sdl_backend.h"  # logic naming the real backend
    "toolkit/form.cpp|toolkit/sdl/sdl_backend.h"   # the toolkit's core naming it
    "main/form1_media.cpp|desktop/mpris_sdbus.h"   # the window reaching the desktop's bus
)
set(os_plants
    "main/catalogue.cpp|<dirent.h>"          # the catalogue listing a folder itself
    "main/content_paths.cpp|<unistd.h>"      # the program's folder read past the seam
    "runner/soak.cpp|<sys/stat.h>"           # the runner, too, is above the seam
    "viewers/form3.cpp|<windows.h>"          # a Win32 header in the logic
    "media/decode_support.cpp|<sys/mman.h>"  # the decoders
    "toolkit/file_read.cpp|<fcntl.h>"        # the toolkit's core beside its os/ folder
    "toolkit/os/file.h|<windows.h>"          # a service's header, which both platforms share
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

set(CHECK ${LAYERING_CHECK})
run_check(${WORK} result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the untouched copy fails the platform headers' check:\n${text}")
endif()
foreach(plant ${os_plants})
  string(REPLACE "|" ";" parts "${plant}")
  list(GET parts 0 file)
  list(GET parts 1 header)
  if(NOT EXISTS ${ROOT}/src/${file})
    message(FATAL_ERROR "src/${file}, where a platform header is planted, is gone")
  endif()
  file(READ ${ROOT}/src/${file} original)
  file(WRITE ${WORK}/src/${file} "#include ${header}\n${original}")
  run_check(${WORK} result text)
  file(WRITE ${WORK}/src/${file} "${original}")
  if(result EQUAL 0 OR NOT text MATCHES "src/${file}")
    message(FATAL_ERROR "#include ${header} planted in src/${file} passed:\n${text}")
  endif()
  message(STATUS "caught: ${file} including ${header}")
endforeach()
