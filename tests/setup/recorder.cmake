# The tool recorder in place of netsh and wmic: the firewall test under
# three Windows versions, the version test as win7, the network test.
include(${CMAKE_CURRENT_LIST_DIR}/prefix.cmake)
add_executable(setup_tool_recorder ${CMAKE_CURRENT_LIST_DIR}/tool_recorder.cpp)
set(VARN_TOOL_RECORDER ${CMAKE_CURRENT_BINARY_DIR}/setup_tool_recorder.exe)
add_dependencies(setup_test_fw_rule setup_tool_recorder)
set_target_properties(setup_test_fw_rule PROPERTIES CROSSCOMPILING_EMULATOR
  "${VARN_PYTHON};${VARN_WINPREFIX};run;--recorder;netsh=${VARN_TOOL_RECORDER};--exe-name;fw_win10.exe")
foreach(_ver winxp win2k)
  varn_setup_test(setup_fw_rule_${_ver} PROGRAM setup_test_fw_rule
    OPTIONS --recorder netsh=${VARN_TOOL_RECORDER} --exe-name fw_${_ver}.exe --version ${_ver})
endforeach()

varn_setup_test(setup_osver_win7 PROGRAM setup_test_sys_osver
  OPTIONS --exe-name osver_win7.exe --version win7)

# The network functions with recorders for both tools.
add_dependencies(setup_test_net_config setup_tool_recorder)
set_target_properties(setup_test_net_config PROPERTIES CROSSCOMPILING_EMULATOR
  "${VARN_PYTHON};${VARN_WINPREFIX};run;--recorder;netsh=${VARN_TOOL_RECORDER};--recorder;wmic=${VARN_TOOL_RECORDER}")
