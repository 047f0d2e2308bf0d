# String fields on the system clipboard: the clipboard test's second program, and the desktop held alone
# (the clipboard is the whole X screen's).
add_dependencies(editor_test_textclip display_clip_peer)
set_tests_properties(editor_test_textclip PROPERTIES RESOURCE_LOCK varn_desktop)
# Picture buttons on the real DirectDraw window: alone on the X screen.
set_tests_properties(editor_test_ddform PROPERTIES RESOURCE_LOCK varn_desktop)
