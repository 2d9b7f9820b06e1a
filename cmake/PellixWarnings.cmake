# Warnings are on for everything we compile and treated as errors, so they get fixed.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor> -Werror)

if(PELLIX_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Coverage for libFuzzer and both sanitizers in every object; only the fuzz targets link
# libFuzzer's main (fuzz/CMakeLists.txt). A finding of either sanitizer ends the run.
if(PELLIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz tree needs clang: configure it with CC=clang CXX=clang++ (scripts/build --fuzz).")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # Qt's logging macros used with a category alone (qCCritical(category) << ...) are
  # valid C++20 and accepted by GCC; clang's pedantic mode flags every use.
  add_compile_options(-Wno-gnu-zero-variadic-macro-arguments)
  add_link_options(-fsanitize=address,undefined)
endif()
