# Shared build settings: warnings, sanitizers and the helpers that declare
# one static library per engine module and one test executable per module.

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(GAME_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)
else()
  # GCC 12 reports false overflows inside the standard library at -O3; those two stay off.
  set(GAME_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wno-unused-parameter -Wno-stringop-overflow -Wno-restrict)
endif()
if(GAME_WERROR)
  list(APPEND GAME_WARNINGS -Werror)
endif()

# Exact floating point everywhere: no fast-math, no contraction.
set(GAME_FLOAT_FLAGS -ffp-contract=off -fno-fast-math)

# The fuzz build instruments every library for coverage, so that libFuzzer
# sees the code it drives, and always carries the sanitizers.
set(GAME_FUZZING OFF)
if(GAME_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(GAME_FUZZING ON)
  set(GAME_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(GAME_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# engine_module(<name> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# Every .cpp of src/<name> belongs to the library game_<name>.
function(engine_module name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(game_${name} STATIC ${sources})
  target_include_directories(game_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(game_${name} PRIVATE ${GAME_WARNINGS} ${GAME_FLOAT_FLAGS})
  if(GAME_SANITIZE)
    # The sanitizer build's tests spend their time in the engine, so its
    # libraries are optimised lightly; the test programs stay at -O0, which
    # compiles them faster.
    target_compile_options(game_${name} PRIVATE $<$<CONFIG:Debug>:-O1>)
  endif()
  target_link_libraries(game_${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# game_test_header(<target>)
# Parsing the GoogleTest header is half of the time a test file takes to
# compile; each test program parses it once, into a precompiled header.
# GCC 12 then loses sight of the standard library's headers being system
# headers and reports its false overflows inside them (see above) as errors.
function(game_test_header target)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overread)
  endif()
endfunction()

# engine_test(<module> [LIBS <targets>...])
# Every .cpp of tests/<module> builds one GoogleTest executable registered with CTest.
function(engine_test module)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${module}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${module} ${sources})
  target_compile_options(test_${module} PRIVATE ${GAME_WARNINGS} ${GAME_FLOAT_FLAGS})
  game_test_header(test_${module})
  target_link_libraries(test_${module} PRIVATE ${T_LIBS} game_test_support GTest::gtest GTest::gtest_main game_encoding_sjis)
  gtest_discover_tests(test_${module} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
                       DISCOVERY_TIMEOUT 60)
endfunction()
