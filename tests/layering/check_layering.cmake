# Fails when program logic includes a platform or decoder header: only the toolkit's
# implementation, its SDL backend, the audio engine, the picture decoders and src/desktop (the
# session bus) may.
set(LOGIC_DIRS src/main src/viewers src/player src/decor src/runner src/app)
# Matched anywhere in the include path: <kissfft/kiss_fft.h>, <libpng16/png.h> count too.
set(FORBIDDEN "SDL|png\\.h|turbojpeg|jpeglib|gif_lib|libopenmpt|mpg123|kiss_fft|X11/|fontconfig|systemd/")
set(INCLUDE_OF_FORBIDDEN "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*(${FORBIDDEN})")
set(failures "")
set(scanned 0)
foreach(dir ${LOGIC_DIRS})
  file(GLOB_RECURSE sources ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  foreach(src ${sources})
    math(EXPR scanned "${scanned} + 1")
    file(STRINGS ${src} includes REGEX "${INCLUDE_OF_FORBIDDEN}")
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
  file(STRINGS ${h} includes REGEX "${INCLUDE_OF_FORBIDDEN}")
  if(includes)
    list(APPEND failures "${h}: ${includes}")
  endif()
endforeach()
# The toolkit's core and its headless backend draw text through the backend's glyph source:
# only fonts/ and sdl/ may reach SDL or a font library.
file(GLOB toolkit_core ${ROOT}/src/toolkit/*.h ${ROOT}/src/toolkit/*.cpp
     ${ROOT}/src/toolkit/headless/*.h ${ROOT}/src/toolkit/headless/*.cpp)
foreach(src ${toolkit_core})
  file(STRINGS ${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*(SDL|fontconfig|freetype|ft2build)")
  if(includes)
    list(APPEND failures "${src}: ${includes}")
  endif()
endforeach()
# The operating system is reached through the toolkit's os/ seam only (one header per service,
# a POSIX and a Win32 file each): no logic folder, nor the audio engine, the decoders or the
# toolkit's own core, names a POSIX or Win32 header. src/desktop (the session bus) and the
# toolkit's backends (headless/ included: it sleeps on descriptors) and fonts are platform
# code of their own.
set(OS_HEADERS "unistd|dirent|fcntl|locale|wchar|wctype|poll|signal|pthread|dlfcn|direct|io|"
               "[Ww]indows|winbase|winnls|winuser|shlobj|shellapi|sys/[A-Za-z0-9_/]+")
string(REPLACE ";" "" OS_HEADERS "${OS_HEADERS}")
set(INCLUDE_OF_OS "^[ \t]*#[ \t]*include[ \t]*[<\"](${OS_HEADERS})\\.h[>\"]")
set(above_the_os "")
foreach(dir ${LOGIC_DIRS} src/audio src/media)
  file(GLOB_RECURSE sources ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  list(APPEND above_the_os ${sources})
endforeach()
file(GLOB os_headers ${ROOT}/src/toolkit/os/*.h)
list(FILTER os_headers EXCLUDE REGEX "/os/win32\\.h$")  # the Win32 files' own include
file(GLOB toolkit_own ${ROOT}/src/toolkit/*.h ${ROOT}/src/toolkit/*.cpp)
list(APPEND above_the_os ${toolkit_own} ${os_headers})
foreach(src ${above_the_os})
  file(STRINGS ${src} includes REGEX "${INCLUDE_OF_OS}")
  if(includes)
    list(APPEND failures "${src}: ${includes} (the system is reached through toolkit/os/)")
  endif()
endforeach()
if(NOT os_headers)
  list(APPEND failures "no headers in ${ROOT}/src/toolkit/os/: wrong root?")
endif()
# A wrong root would find nothing and pass: the program logic alone has dozens of files.
if(scanned LESS 20)
  message(FATAL_ERROR "only ${scanned} source files found below ${ROOT}: wrong root?")
endif()
if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "platform headers above the seam:\n${text}")
endif()
message(STATUS "layering ok (${scanned} files)")
