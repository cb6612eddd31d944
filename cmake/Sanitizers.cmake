# Extra build types: Asan (AddressSanitizer + UndefinedBehaviorSanitizer) and Tsan (ThreadSanitizer).
# -g1 keeps the line tables the sanitizers' reports show (function, file and line of every frame) and
# leaves out the variable descriptions, which cost a quarter of the compile time and a debugger needs;
# -DTAVRO_SANITIZER_DEBUG_INFO=-g gives them back.
set(TAVRO_SANITIZER_DEBUG_INFO "-g1" CACHE STRING "Debug information flag of the Asan and Tsan build types")
set(CMAKE_CXX_FLAGS_ASAN
    "-O1 ${TAVRO_SANITIZER_DEBUG_INFO} -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
    CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_ASAN "${CMAKE_CXX_FLAGS_ASAN}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_TSAN "-O1 ${TAVRO_SANITIZER_DEBUG_INFO} -fno-omit-frame-pointer -fsanitize=thread" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_TSAN "${CMAKE_CXX_FLAGS_TSAN}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_TSAN "-fsanitize=thread" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_TSAN "-fsanitize=thread" CACHE STRING "" FORCE)

# Fuzzing (-DTAVRO_FUZZ=ON, with clang: CMAKE_CXX_COMPILER=clang++-14): every target is built with
# ASan+UBSan and libFuzzer's coverage hooks, and tests/fuzz adds one libFuzzer program per parser of
# outside input (scripts/fuzz.sh, the fuzz phase of scripts/test.sh).
option(TAVRO_FUZZ "Build the libFuzzer harnesses of tests/fuzz (needs clang)" OFF)
# With TAVRO_FUZZ_COVERAGE the harnesses carry clang's source coverage instead of the sanitizers, to
# measure the lines of each parser a corpus reaches (scripts/fuzz.sh --coverage).
option(TAVRO_FUZZ_COVERAGE "Build the fuzz harnesses for line coverage instead of ASan+UBSan" OFF)
if(TAVRO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVRO_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14)")
  endif()
  if(TAVRO_FUZZ_COVERAGE)
    add_compile_options(-O1 -fprofile-instr-generate -fcoverage-mapping -fsanitize=fuzzer-no-link
                        -Wno-unknown-warning-option)
    add_link_options(-fprofile-instr-generate)
  else()
    # -fno-sanitize=function: clang 14 cannot emit the check's prologue data for coroutines ("Cannot
    # represent a difference across sections"); the other checks of -fsanitize=undefined stay.
    add_compile_options(-O1 ${TAVRO_SANITIZER_DEBUG_INFO} -fno-omit-frame-pointer
                        -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined
                        -fno-sanitize=function -Wno-unknown-warning-option)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()
