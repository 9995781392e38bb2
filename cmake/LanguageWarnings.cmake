# Interface target carrying the project's warning flags and sanitizer options, so
# every target opts in with one target_link_libraries call.
add_library(language_build_flags INTERFACE)
target_compile_options(language_build_flags INTERFACE -Wall -Wextra -Wpedantic)
if(LANGUAGE_WERROR)
  target_compile_options(language_build_flags INTERFACE -Werror)
endif()
if(LANGUAGE_SANITIZE)
  target_compile_options(language_build_flags INTERFACE -fsanitize=${LANGUAGE_SANITIZE}
                                                        -fno-omit-frame-pointer
                                                        -fno-sanitize-recover=all)
  target_link_options(language_build_flags INTERFACE -fsanitize=${LANGUAGE_SANITIZE})
  # g++ 12 reports false "may be used uninitialized" warnings inside libstdc++'s
  # <regex> and <functional> once sanitizer instrumentation is added.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(language_build_flags INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()
