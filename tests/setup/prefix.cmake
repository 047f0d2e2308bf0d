# Setup tests run in private Wine prefixes: tests/setup/winprefix.py makes the
# build's base prefix once and gives each test program its own copy and
# wineserver. Every test_*.cpp program of this folder runs that way; other
# .cmake files of the folder include this one first for varn_setup_test.
include_guard(GLOBAL)
set(VARN_WINPREFIX ${CMAKE_CURRENT_LIST_DIR}/winprefix.py)
file(GLOB _setup_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/test_*.cpp)
foreach(_src ${_setup_tests})
  get_filename_component(_base ${_src} NAME_WE)
  set_target_properties(setup_${_base} PROPERTIES
    CROSSCOMPILING_EMULATOR "${VARN_PYTHON};${VARN_WINPREFIX};run")
endforeach()

# varn_setup_test(name PROGRAM target [OPTIONS winprefix-options...] [ARGS args...]):
# one more run of a program in its own prefix copy, for example under another
# Windows version (OPTIONS --exe-name other.exe --version winxp) or with a
# check script that reads the copy from Linux afterwards (OPTIONS --check x.py).
function(varn_setup_test name)
  cmake_parse_arguments(T "" "PROGRAM" "OPTIONS;ARGS" ${ARGN})
  add_test(NAME ${name}
    COMMAND ${VARN_PYTHON} ${VARN_WINPREFIX} run --name ${name} ${T_OPTIONS}
            $<TARGET_FILE:${T_PROGRAM}> ${T_ARGS})
  varn_test_env(${name} setup)
endfunction()
