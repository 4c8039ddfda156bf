# ombra_library(name [DEPS ...]): a static library of every .cpp in the folder (tests/ aside),
# with the folder on its include path.
function(ombra_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT sources)
    # Nothing built here yet: an interface target, so that dependents still configure.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  # Sources named *_avx2.cpp are the AVX2 builds of vector kernels (simd.hpp chooses at run time):
  # four double lanes, never fused multiply-add, so that they give the baseline build's bits. A
  # test checks their objects for fused instructions and for weak symbols.
  set(wide_sources ${sources})
  list(FILTER wide_sources INCLUDE REGEX "_avx2\\.cpp$")
  if(wide_sources AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set_source_files_properties(${wide_sources} PROPERTIES COMPILE_OPTIONS "-mavx2;-mno-fma")
    if(NOT OMBRA_FUZZ)
      add_test(NAME ${name}_wide_objects COMMAND ${PROJECT_SOURCE_DIR}/cmake/check_wide_objects.sh
                                                 "$<TARGET_OBJECTS:${name}>")
    endif()
  endif()
endfunction()

# ombra_tests(name [DEPS ...]): one test program of every .cpp in tests/, registered with CTest.
# The test binaries start in their build folder and run each test in a fresh temporary folder
# (testkit's main); OMBRA_SOURCE_DIR names the source tree. A test's time limit is many times what
# the longest takes under the sanitizers on a busy machine (135 s at a load average of 40 on 8
# cores): the tests' own waits end a hang sooner, naming what was awaited (testkit/time_limit.hpp).
function(ombra_tests name)
  if(OMBRA_FUZZ)
    return()  # a fuzzing build makes the fuzz targets only
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} testkit)
  target_compile_definitions(${name}_tests PRIVATE OMBRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES TIMEOUT 1500)
endfunction()
