# Shared build rules: our warnings, floating point that agrees between native and web builds,
# and small helpers so that every folder can add its libraries, tests and benchmarks alone.

add_library(broadside_options INTERFACE)
target_compile_options(broadside_options INTERFACE
  -Wall -Wextra -Werror -Wno-missing-field-initializers
  # Same results as WebAssembly, which has no fused multiply-add.
  -ffp-contract=off)
target_include_directories(broadside_options INTERFACE ${PROJECT_SOURCE_DIR})
# g++ 12 at -O2 and above reports -Wrestrict falsely inside std::string's operator+.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(broadside_options INTERFACE -Wno-restrict)
endif()

# broadside_library(NAME SOURCES_DIRS dir... [EXCLUDE_DIRS dir...] [EXCLUDE_FILES file...]
#                   [LIBS lib...])
# A static library of every .cpp below the given folders, so adding a file needs no CMake edit.
function(broadside_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES_DIRS;EXCLUDE_DIRS;EXCLUDE_FILES;LIBS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_SOURCES_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir ${ARG_EXCLUDE_DIRS})
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  if(ARG_EXCLUDE_FILES)
    list(REMOVE_ITEM sources ${ARG_EXCLUDE_FILES})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC broadside_options ${ARG_LIBS})
  else()
    # Nothing written here yet: a header-only library until the first source file lands.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE broadside_options ${ARG_LIBS})
  endif()
endfunction()

# broadside_test(NAME SOURCES file... [LIBS lib...] [LABELS label...] [TIMEOUT seconds]
#                [RUN_SERIAL])
# One GoogleTest program; each test case becomes one CTest test, given 300 s unless TIMEOUT says
# otherwise. RUN_SERIAL runs its cases while no other test runs, for real-time play that must not
# starve for the processor.
function(broadside_test name)
  cmake_parse_arguments(ARG "RUN_SERIAL" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(serial)
  if(ARG_RUN_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE broadside_options ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT} ${serial})
endfunction()

# broadside_benchmark(NAME SOURCES file... [LIBS lib...])
function(broadside_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE broadside_options ${ARG_LIBS} benchmark::benchmark)
endfunction()

# Adds every child folder (and grandchild folder) that has a CMakeLists.txt.
function(broadside_add_child_dirs parent)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child})
      if(EXISTS ${child}/CMakeLists.txt)
        add_subdirectory(${child})
      else()
        file(GLOB grandchildren LIST_DIRECTORIES true ${child}/*)
        list(SORT grandchildren)
        foreach(grandchild ${grandchildren})
          if(IS_DIRECTORY ${grandchild} AND EXISTS ${grandchild}/CMakeLists.txt)
            add_subdirectory(${grandchild})
          endif()
        endforeach()
      endif()
    endif()
  endforeach()
endfunction()
