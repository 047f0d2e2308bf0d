# Drawing base: the Windows half of the Python oracle (zoom, blend, scalers,
# blend table) and its driver.
add_executable(draw_ref_dump ${CMAKE_CURRENT_LIST_DIR}/ref_dump.cpp)
target_link_libraries(draw_ref_dump PRIVATE varn_draw)

add_test(NAME draw_ref_zoom
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/ref_zoom.py $<TARGET_FILE:draw_ref_dump>)
varn_test_env(draw_ref_zoom draw)

# Shipped font files rendered by the kit against an independent Python reader.
add_executable(draw_fonts_render ${CMAKE_CURRENT_LIST_DIR}/fonts_render.cpp)
target_link_libraries(draw_fonts_render PRIVATE varn_draw)
add_dependencies(draw_fonts_render varn_fonts)
add_test(NAME draw_fonts_render
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/fonts_render.py $<TARGET_FILE:draw_fonts_render>
          ${VARN_FONT_LIST} ${VARN_PROGRAM_DIR})
varn_test_env(draw_fonts_render draw)
