# Coverage and sanitizer instrumentation of every game library for the fuzz targets. Included by the top
# CMakeLists before the libraries are defined, in a build folder of its own configured with clang.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
endif()
# The function sanitizer's prologue data clashes with the coverage counters in coroutine frames (clang 14).
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                    -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
# Warnings are the g++ builds' business; clang's own extra ones must not stop the fuzz build.
add_compile_options(-Wno-error)
add_link_options(-fsanitize=address,undefined)
