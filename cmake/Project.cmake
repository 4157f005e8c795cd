# Helpers shared by every folder's CMakeLists.txt.

# Warnings are errors in project code; third-party headers come in as SYSTEM.
function(sd_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(SD_FUZZ)
    # The fuzz build uses clang, whose warnings differ from GCC's; the main (GCC) build is the
    # one that keeps them errors.
    target_compile_options(${target} PRIVATE -Wno-error)
  endif()
  if(SD_WEB)
    # The browser build uses Emscripten's clang, whose warnings differ from GCC's; as in the
    # fuzz build, the main (GCC) build is the one that keeps them errors.
    target_compile_options(${target} PRIVATE -Wno-error)
  endif()
  if(SD_SANITIZE)
    # The sanitizers' instrumentation makes GCC 12 report std::variant copies as maybe
    # uninitialized (a known false positive); keep it a warning there.
    target_compile_options(${target} PRIVATE -Wno-error=maybe-uninitialized)
  endif()
  if(SD_TSAN)
    # ThreadSanitizer's instrumentation makes GCC 12 see a vector insert as overflowing an
    # empty buffer (a false positive); keep it a warning there.
    target_compile_options(${target} PRIVATE -Wno-error=stringop-overflow)
  endif()
endfunction()

# sd_library(NAME [DEPS ...]): a static library of every .cpp below the calling folder.
# Sources are globbed so adding a component means adding its header and source pair only.
function(sd_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  sd_warnings(${name})
endfunction()
