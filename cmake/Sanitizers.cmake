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
