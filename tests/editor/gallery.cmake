# The golden gallery: picture-button families and states, check boxes, separators over a background picture,
# and the same form's shadow.
add_executable(editor_gallery ${CMAKE_CURRENT_LIST_DIR}/gallery.cpp)
target_link_libraries(editor_gallery PRIVATE varn_editor varn_window varn_display varn_draw varn_util)
add_test(NAME editor_gallery
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/gallery.py $<TARGET_FILE:editor_gallery>
          ${CMAKE_CURRENT_LIST_DIR}/golden)
varn_test_env(editor_gallery editor)
