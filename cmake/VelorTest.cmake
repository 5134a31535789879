# velor_add_test(NAME sources... LIBS libs...)
# One executable per test folder unit; each gtest case becomes a CTest test so the run is parallel.
function(velor_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # A test's own code runs for milliseconds; optimising its expanded assertions took half the
  # build's time. The code under test keeps the build type's flags.
  target_compile_options(${name} PRIVATE -O0)
  target_link_libraries(${name} PRIVATE ${T_LIBS} velor_testfiles velor_testsupport GTest::gtest GTest::gtest_main)
  # The test server keeps Brazilian time (scripts/db); the desks under test keep it too, as a desk in
  # Brazil does, so that "today" is one day on both sides whatever the hour the suite runs at.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 300 ENVIRONMENT "TZ=America/Sao_Paulo")
endfunction()

# velor_test_folder(NAME LIBS...): every *.cpp of the current folder in one test executable.
function(velor_test_folder name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    velor_add_test(${name} SOURCES ${srcs} LIBS ${ARGN})
  endif()
endfunction()
