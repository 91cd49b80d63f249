# Warnings for our own targets only; third-party headers stay quiet as system includes.
function(tonikey_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion -Wnon-virtual-dtor)
  elseif(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  endif()
endfunction()

# One module = one static library named tonikey_<name>, made of every source in its folder
# (not its sub-folders, which are modules of their own). Headers are included as
# "<name>/file.h" from src/.
function(tonikey_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(sources)
    add_library(tonikey_${name} STATIC ${sources} ${headers})
    target_include_directories(tonikey_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(tonikey_${name} PUBLIC ${ARG_DEPS})
    tonikey_warnings(tonikey_${name})
  else()
    add_library(tonikey_${name} INTERFACE)
    target_include_directories(tonikey_${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(tonikey_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(tonikey_add_children)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(child ${children})
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# A GoogleTest executable registered with ctest. LABELS are ctest labels. NO_DISCOVERY builds it
# only, for binaries the caller registers itself (once per renderer or platform it checks).
function(tonikey_gtest name)
  cmake_parse_arguments(ARG "NO_DISCOVERY" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  tonikey_warnings(${name})
  if(ARG_NO_DISCOVERY)
    return()
  endif()
  # Interface tests run as "ui", the rest as "unit", so that either set can be run alone.
  set(kind unit)
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests/ui(/|$)")
    set(kind ui)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS};${kind}"
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A Google Benchmark executable; benchmarks are run by hand or by tools/, never by ctest.
function(tonikey_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
