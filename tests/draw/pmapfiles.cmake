# Pixel-map files: the test program the Python drivers run, and the drivers
# that check block files and PCX files from the Linux side (ImageMagick).
add_executable(draw_pcx_tool ${CMAKE_CURRENT_LIST_DIR}/pcx_tool.cpp)
target_link_libraries(draw_pcx_tool PRIVATE varn_draw)

add_test(NAME draw_bfile_layout
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/bfile_layout.py $<TARGET_FILE:draw_pcx_tool>)
varn_test_env(draw_bfile_layout draw)

add_test(NAME draw_pcx_imagemagick
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/pcx_imagemagick.py $<TARGET_FILE:draw_pcx_tool>)
varn_test_env(draw_pcx_imagemagick draw)
