# velor_static_library(NAME LIBS...): every *.cpp of the current folder, compiled once as PIC
# and linked into each module (and the tests) as a static library. The folder's stored forms (*.form)
# are compiled in too: ui::<NAME>_forms is the table of them all, and each form's generated header
# "<folder>/<Unit>.form.h" declares its window's members.
# velor_static_library(NAME LIBS... UNITS u1 u2 ...): only those units of the folder (u.cpp and, when
# present, u.form), for a folder that holds two libraries layered one on the other.
function(velor_static_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "UNITS")
  if(arg_UNITS)
    set(srcs)
    set(forms)
    foreach(unit ${arg_UNITS})
      list(APPEND srcs ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.cpp)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.form)
        list(APPEND forms ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.form)
      endif()
    endforeach()
    set(libs ${arg_UNPARSED_ARGUMENTS})
  else()
    set(libs ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB forms CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.form)
  endif()
  if(forms)
    # velor-formc writes the texts, and per form <Unit>.form.h with its members and binding table
    # (platform/ui/forms/README.md); it refuses a form not in the one layout.
    set(gendir ${CMAKE_BINARY_DIR}/stored_forms)
    file(RELATIVE_PATH reldir ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(outputs ${gendir}/${name}_forms.cpp ${gendir}/${reldir}/${name}.parts.h)
    foreach(f ${forms})
      get_filename_component(unit ${f} NAME_WE)
      list(APPEND outputs ${gendir}/${reldir}/${unit}.form.h)
    endforeach()
    add_custom_command(OUTPUT ${outputs}
      COMMAND velor-formc generate ${CMAKE_SOURCE_DIR} ${gendir} ${name}_forms ${reldir}/${name}.parts.h ${forms}
      DEPENDS ${forms} velor-formc
      COMMENT "Stored forms of ${name}" VERBATIM)
    list(APPEND srcs ${outputs})
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${libs})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${libs})
  endif()
endfunction()
