# pellix_add_qtest(<name> SOURCES ... [LIBS ...] [SIM] [TSAN] [XVFB] [ENVIRONMENT ...] [TIMEOUT s])
#
# One QtTest executable per test file, registered with ctest under the same name.
# SIM:  the test talks to the virtual machine, so the drop-in hidapi library is
#       loaded in place of the system one and the simulator programs are findable.
# TSAN: the test exercises threads; it is also run in the ThreadSanitizer build.
# XVFB: the test needs a real X display; it runs on an Xvfb server of its own, never
#       skipped, whether or not the machine has a display.
function(pellix_add_qtest name)
  cmake_parse_arguments(T "SIM;TSAN;XVFB" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  if(T_SIM)
    # Linked against Debian's hidapi as the product is; LD_LIBRARY_PATH swaps in the drop-in.
    target_link_libraries(${name} PRIVATE pellix::simserver)
    add_dependencies(${name} pellix_simhidapi)
  endif()
  pellix_register_test(${name} ${name} ${ARGN})
endfunction()

# pellix_register_test(<test name> <executable target> [ARGS ...] [SIM] [TSAN] [XVFB]
#                      [ENVIRONMENT ...] [TIMEOUT s])
#
# Registers a run of an existing test executable with ctest, with the options above;
# ARGS are its command line arguments. Other arguments are ignored.
function(pellix_register_test name target)
  cmake_parse_arguments(T "SIM;TSAN;XVFB" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT;ARGS" ${ARGN})
  set(labels "")
  if(T_XVFB)
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb $<TARGET_FILE:${target}> ${T_ARGS})
    set(env ${T_ENVIRONMENT})
    list(APPEND labels xvfb)
  else()
    add_test(NAME ${name} COMMAND ${target} ${T_ARGS})
    set(env "QT_QPA_PLATFORM=offscreen" ${T_ENVIRONMENT})
  endif()
  if(T_SIM)
    list(APPEND env
      "LD_LIBRARY_PATH=$<TARGET_FILE_DIR:pellix_simhidapi>"
      "PELLIX_SIM_BIN_DIR=$<TARGET_FILE_DIR:pellix-sim>")
    list(APPEND labels sim)
  endif()
  if(T_TSAN)
    list(APPEND labels tsan)
    list(APPEND env "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${env}"
    LABELS "${labels}"
    TIMEOUT ${T_TIMEOUT})
endfunction()
