# Drawing base: the Windows half of the Python oracle (zoom, blend, scalers,
# blend table) and its driver.
add_executable(draw_ref_dump ${CMAKE_CURRENT_LIST_DIR}/ref_dump.cpp)
target_link_libraries(draw_ref_dump PRIVATE varn_draw)

add_test(NAME draw_ref_zoom
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/ref_zoom.py $<TARGET_FILE:draw_ref_dump>)
varn_test_env(draw_ref_zoom draw)
