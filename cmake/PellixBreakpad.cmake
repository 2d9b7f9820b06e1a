# Breakpad, built once per build tree from the source inside the npm package "minidump"
# (installed by scripts/setup into node_modules/ without running its own install script).
#
#   pellix::breakpad_client     the Linux exception handler and minidump writer, built
#                               with -fPIC so that a shared library can link it
#   pellix::breakpad_processor  the minidump processor (libbreakpad.a + libdisasm.a)
#
# Both carry their include folder. The libraries are made by cmake/breakpad-build.sh in
# <build>/breakpad/<version>/, an output of its own: rebuilding our code never rebuilds
# Breakpad, a new package version builds into a new folder. Only targets that link them
# make the build run, so a tree that builds none of them (the ThreadSanitizer tree of the
# threaded tests) never builds Breakpad.

set(PELLIX_MINIDUMP_PACKAGE ${PROJECT_SOURCE_DIR}/node_modules/minidump)
if(NOT EXISTS ${PELLIX_MINIDUMP_PACKAGE}/deps/breakpad/configure)
  message(FATAL_ERROR "${PELLIX_MINIDUMP_PACKAGE} is missing: run scripts/setup, which installs "
    "the npm packages of package-lock.json.")
endif()
file(READ ${PELLIX_MINIDUMP_PACKAGE}/package.json minidumpManifest)
string(JSON minidumpVersion GET "${minidumpManifest}" version)

set(breakpadDir ${PROJECT_BINARY_DIR}/breakpad/${minidumpVersion})
set(breakpadSource ${breakpadDir}/source/src)
set(breakpadBuild ${breakpadDir}/build/src)
set(breakpadLibraries
  ${breakpadBuild}/client/linux/libbreakpad_client.a
  ${breakpadBuild}/libbreakpad.a
  ${breakpadBuild}/third_party/libdisasm/libdisasm.a)
# Imported targets need their include folder when the build is generated; the build fills it.
file(MAKE_DIRECTORY ${breakpadSource})

cmake_host_system_information(RESULT breakpadJobs QUERY NUMBER_OF_LOGICAL_CORES)
add_custom_command(
  OUTPUT ${breakpadLibraries}
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/breakpad-build.sh ${PELLIX_MINIDUMP_PACKAGE} ${breakpadDir} ${breakpadJobs}
  DEPENDS ${PELLIX_MINIDUMP_PACKAGE}/package.json ${CMAKE_CURRENT_LIST_DIR}/breakpad-build.sh
  COMMENT "Building Breakpad ${minidumpVersion} (once per build tree, about a minute)"
  VERBATIM)
add_custom_target(pellix_breakpad_build DEPENDS ${breakpadLibraries})

add_library(pellix::breakpad_client STATIC IMPORTED GLOBAL)
set_target_properties(pellix::breakpad_client PROPERTIES
  IMPORTED_LOCATION ${breakpadBuild}/client/linux/libbreakpad_client.a
  INTERFACE_INCLUDE_DIRECTORIES ${breakpadSource}
  INTERFACE_LINK_LIBRARIES Threads::Threads)
add_dependencies(pellix::breakpad_client pellix_breakpad_build)

add_library(pellix_breakpad_disasm STATIC IMPORTED GLOBAL)
set_target_properties(pellix_breakpad_disasm PROPERTIES
  IMPORTED_LOCATION ${breakpadBuild}/third_party/libdisasm/libdisasm.a)
add_library(pellix::breakpad_processor STATIC IMPORTED GLOBAL)
set_target_properties(pellix::breakpad_processor PROPERTIES
  IMPORTED_LOCATION ${breakpadBuild}/libbreakpad.a
  INTERFACE_INCLUDE_DIRECTORIES ${breakpadSource}
  INTERFACE_LINK_LIBRARIES "pellix_breakpad_disasm;Threads::Threads")
add_dependencies(pellix::breakpad_processor pellix_breakpad_build)
