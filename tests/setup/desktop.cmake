# The recording COM server that stands in for the active desktop and the CD
# burner in the desktop test.
include(${CMAKE_CURRENT_LIST_DIR}/prefix.cmake)
add_library(setup_desk_server SHARED ${CMAKE_CURRENT_LIST_DIR}/desk_server.cpp)
target_link_libraries(setup_desk_server PRIVATE ole32 uuid)
target_link_options(setup_desk_server PRIVATE -Wl,--kill-at)
set_target_properties(setup_desk_server PROPERTIES PREFIX "")
add_dependencies(setup_test_sys_desktop setup_desk_server)
set_property(TEST setup_test_sys_desktop APPEND PROPERTY
  ENVIRONMENT "VARN_DESK_SERVER=$<TARGET_FILE:setup_desk_server>")
