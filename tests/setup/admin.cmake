# The administrator test once more, built with a requireAdministrator manifest.
include(${CMAKE_CURRENT_LIST_DIR}/prefix.cmake)
add_executable(setup_admin_elevated ${CMAKE_CURRENT_LIST_DIR}/test_sys_admin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/admin_manifest.rc)
target_compile_definitions(setup_admin_elevated PRIVATE ADMIN_MANIFEST=1)
target_link_libraries(setup_admin_elevated PRIVATE varn_setup GTest::gtest GTest::gtest_main)
varn_setup_test(setup_admin_elevated PROGRAM setup_admin_elevated)
