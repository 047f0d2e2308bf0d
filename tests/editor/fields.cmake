# String fields on the system clipboard: the clipboard test's second program, and the desktop held alone
# (the clipboard is the whole X screen's).
add_dependencies(editor_test_textclip display_clip_peer)
set_tests_properties(editor_test_textclip PROPERTIES RESOURCE_LOCK varn_desktop)
# Picture buttons on the real DirectDraw window: alone on the X screen.
set_tests_properties(editor_test_ddform PROPERTIES RESOURCE_LOCK varn_desktop)
# Background modes 1-5 on the DirectDraw window against the zoom oracle; the transparent button on them.
add_executable(editor_ddbkg ${CMAKE_CURRENT_LIST_DIR}/ddbkg.cpp)
target_link_libraries(editor_ddbkg PRIVATE varn_editor varn_window varn_display varn_draw varn_util)
add_test(NAME editor_ddbkg COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/ddbkg.py $<TARGET_FILE:editor_ddbkg>)
varn_test_env(editor_ddbkg editor)
set_tests_properties(editor_ddbkg PROPERTIES TIMEOUT 180 RESOURCE_LOCK varn_desktop)
