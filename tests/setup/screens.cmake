# The installer window on the real DirectDraw window: scenes driven with real input, captures against goldens.
add_executable(screens ${CMAKE_CURRENT_LIST_DIR}/screens.cpp)
target_link_libraries(screens PRIVATE varn_setup)
add_dependencies(screens varn_fonts varn_icons)
add_test(NAME setup_screens
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/screens.py $<TARGET_FILE:screens>)
varn_test_env(setup_screens setup)
set_tests_properties(setup_screens PROPERTIES TIMEOUT 600 RESOURCE_LOCK varn_desktop)
add_executable(close_window ${CMAKE_CURRENT_LIST_DIR}/close_window.cpp)
add_dependencies(screens close_window)
