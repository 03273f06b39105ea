# sdl2.pc on Windows asks for SDL2main's WinMain: it renames main (-Dmain=SDL_main), links
# SDL2main and asks for the GUI subsystem (-mwindows). A program with a plain main of its own
# wants none of it (MinGW's start-up calls main in a GUI program too); it asks for the
# subsystem it wants itself.
function(artpack_plain_sdl_main)
  foreach(target ${ARGN})
    foreach(property INTERFACE_LINK_LIBRARIES INTERFACE_LINK_OPTIONS INTERFACE_COMPILE_OPTIONS)
      get_target_property(items ${target} ${property})
      if(items)
        list(FILTER items EXCLUDE REGEX "SDL2main|^-mwindows$|^-Dmain=SDL_main$")
        set_target_properties(${target} PROPERTIES ${property} "${items}")
      endif()
    endforeach()
  endforeach()
endfunction()
