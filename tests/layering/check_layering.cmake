# Fails when program logic includes a platform or decoder header: only the toolkit's
# implementation, its SDL backend, the audio engine and the picture decoders may.
set(LOGIC_DIRS src/main src/viewers src/player src/decor src/runner src/app)
set(FORBIDDEN "SDL|png\\.h|turbojpeg|jpeglib|gif_lib|libopenmpt|mpg123|kiss_fft|X11/|fontconfig")
set(failures "")
foreach(dir ${LOGIC_DIRS})
  file(GLOB_RECURSE sources ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  foreach(src ${sources})
    file(STRINGS ${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${FORBIDDEN})")
    # The runner writes screenshots with libpng: a developer tool, not program logic.
    if(includes AND NOT src MATCHES "src/runner/png_writer.cpp")
      list(APPEND failures "${src}: ${includes}")
    endif()
  endforeach()
endforeach()
# Public toolkit, audio and media headers must not leak a library type either.
file(GLOB public_headers ${ROOT}/src/toolkit/*.h ${ROOT}/src/toolkit/headless/*.h
     ${ROOT}/src/toolkit/sdl/sdl_backend.h ${ROOT}/src/audio/audio_engine.h
     ${ROOT}/src/audio/audio_output*.h ${ROOT}/src/media/picture_decoder.h)
foreach(h ${public_headers})
  file(STRINGS ${h} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${FORBIDDEN})")
  if(includes)
    list(APPEND failures "${h}: ${includes}")
  endif()
endforeach()
if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "platform headers above the seam:\n${text}")
endif()
message(STATUS "layering ok")
