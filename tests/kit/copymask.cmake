# The masked copy's tests again with its plain loops (every processor here has SSE2).
varn_gtest(kit_copymask_plain LABEL kit LIBS varn_kit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_copymask.cpp ${CMAKE_SOURCE_DIR}/kit/copymask.cpp)
target_compile_definitions(kit_copymask_plain PRIVATE KIT_COPYMASK_PLAIN)
# And with its SSE2 rows, which processors with AVX2 do not take.
varn_gtest(kit_copymask_sse2 LABEL kit LIBS varn_kit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_copymask.cpp ${CMAKE_SOURCE_DIR}/kit/copymask.cpp)
target_compile_definitions(kit_copymask_sse2 PRIVATE KIT_COPYMASK_SSE2)
