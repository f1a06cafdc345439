# Build-wide options: warnings, sanitizers and the compiler cache.

option(ZEF_WERROR "Treat compiler warnings as errors" OFF)
option(ZEF_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(ZEF_WERROR)
  target_compile_options(project_warnings INTERFACE -Werror)
endif()

if(ZEF_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# project_target(<name>): the settings every first-party target shares.
function(project_target name)
  target_link_libraries(${name} PRIVATE project_warnings)
endfunction()
