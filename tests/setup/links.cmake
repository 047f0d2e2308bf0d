# Shell links made from a case table, read back from Linux and by the shell.
include(${CMAKE_CURRENT_LIST_DIR}/prefix.cmake)
set(_links_table ${CMAKE_CURRENT_BINARY_DIR}/setup_links.tsv)
add_custom_command(OUTPUT ${_links_table}
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/links_table.py ${_links_table}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/links_table.py
  COMMENT "Link case table")
add_custom_target(setup_links_table ALL DEPENDS ${_links_table})
add_executable(setup_link_tool ${CMAKE_CURRENT_LIST_DIR}/link_tool.cpp)
target_link_libraries(setup_link_tool PRIVATE varn_setup)
add_dependencies(setup_link_tool setup_links_table)
varn_setup_test(setup_links PROGRAM setup_link_tool
  OPTIONS --check ${CMAKE_CURRENT_LIST_DIR}/links_check.py
  ARGS Z:${_links_table})
