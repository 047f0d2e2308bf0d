# The message prompt on the real DirectDraw window, against golden pictures and the X screen.
add_executable(editor_popup_screen ${CMAKE_CURRENT_LIST_DIR}/popup_screen.cpp)
target_link_libraries(editor_popup_screen PRIVATE varn_editor varn_window varn_display varn_draw varn_util)
add_test(NAME editor_popup_screen
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/popup_screen.py $<TARGET_FILE:editor_popup_screen>
          ${CMAKE_CURRENT_LIST_DIR}/golden)
varn_test_env(editor_popup_screen editor)
set_tests_properties(editor_popup_screen PROPERTIES TIMEOUT 120 RESOURCE_LOCK varn_desktop)

# The box editor's paste reads the Windows clipboard, which the display tests share.
set_tests_properties(editor_test_bedit PROPERTIES RESOURCE_LOCK varn_desktop)
