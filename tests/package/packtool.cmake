# The packaging tool's own tests (Python unittest, no Windows program involved).
add_test(NAME package_packtool
  COMMAND ${VARN_PYTHON} -m unittest discover -s ${CMAKE_SOURCE_DIR}/tests/package -p "test_packtool*.py")
varn_test_env(package_packtool package)

# The compiled descriptor table holds what the bundle beside it holds.
if(TARGET pack_table_check)
  add_test(NAME package_packtool_table COMMAND pack_table_check Z:${VARN_DEMO_DIR}/packages.bundle)
  varn_test_env(package_packtool_table package)
endif()
