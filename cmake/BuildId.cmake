# Run at every build (cmake -P): writes OUT, a header naming this build in replay files. The
# name is the version and a fingerprint of what decides how the game plays -- the sources of
# the runtime, the game and the program, the build files, the compiler and the build type --
# so a replay recorded by different code is refused even when the version is the same. The
# header is rewritten only when the name changes, so an unchanged build recompiles nothing.
#
# In: SOURCE_DIR, OUT, VERSION, FLAVOUR (compiler and build type).
set(folders platform state play track police drift garage frontend settings rewards ads scenery
            content app cmake)
set(files "")
foreach(folder ${folders})
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h
       ${SOURCE_DIR}/${folder}/CMakeLists.txt ${SOURCE_DIR}/${folder}/*.cmake)
  list(APPEND files ${found})
endforeach()
list(APPEND files CMakeLists.txt)
list(SORT files)
set(summary "${FLAVOUR}\n")
foreach(f ${files})
  file(SHA256 ${SOURCE_DIR}/${f} h)
  string(APPEND summary "${f} ${h}\n")
endforeach()
string(SHA256 fingerprint "${summary}")
string(SUBSTRING ${fingerprint} 0 12 fingerprint)
set(content "// Made by cmake/BuildId.cmake at build time.\n#define SD_BUILD_ID \"${VERSION}+${fingerprint}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL content)
  file(WRITE ${OUT} "${content}")
endif()
