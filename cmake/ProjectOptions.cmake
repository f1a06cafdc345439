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

# add_folders_with_cmakelists(): adds every direct subfolder of the current source folder
# that holds a CMakeLists.txt, so a new tool or benchmark needs no edit of its parent.
function(add_folders_with_cmakelists)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS children)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
