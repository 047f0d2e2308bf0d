# The kit drawing manager with its kit calls counted (the skip-when-unchanged tests).
varn_gtest(draw_mgrdraw_pixels LABEL draw LIBS varn_draw
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mgrdraw_pixels.cpp ${CMAKE_SOURCE_DIR}/draw/drawmgr/mgrdraw.cpp)
target_compile_definitions(draw_mgrdraw_pixels PRIVATE MGR_COUNT_KIT_CALLS)

# The generated icon table and sheet against the sizes restated in the test.
add_test(NAME draw_icon_table COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/icon_table.py)
varn_test_env(draw_icon_table draw)

# The golden scene: frames, bevels, markers, a Bezier ellipse, text and icons of the sheet.
add_executable(draw_drawmgr_scene ${CMAKE_CURRENT_LIST_DIR}/drawmgr_scene.cpp)
target_link_libraries(draw_drawmgr_scene PRIVATE varn_draw)
add_test(NAME draw_drawmgr_scene
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/drawmgr_scene.py $<TARGET_FILE:draw_drawmgr_scene>
          ${CMAKE_CURRENT_LIST_DIR}/golden/drawmgr_scene.png)
varn_test_env(draw_drawmgr_scene draw)
