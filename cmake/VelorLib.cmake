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
    # A target of its own with no dependencies: the command then waits only for what it reads, not
    # (as a command of the library alone would) for every library the library links.
    add_custom_target(${name}_stored_forms DEPENDS ${outputs})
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

# velor_runs(TARGET PROGRAMS...): TARGET runs or loads those programs and modules, so they are built
# before it links. Ninja then lets TARGET's sources compile meanwhile (add_dependencies would hold
# them back until the last module is linked); other generators get add_dependencies.
function(velor_runs target)
  if(CMAKE_GENERATOR MATCHES "Ninja")
    foreach(program ${ARGN})
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${program}>)
    endforeach()
  else()
    add_dependencies(${target} ${ARGN})
  endif()
endfunction()
