# pkdump (the engine) against packtool.py dump (the tool's reader) on the demo product.
if(TARGET pkdump AND DEFINED VARN_DEMO_DIR)
  add_test(NAME package_dump
    COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/dump_driver.py ${CMAKE_SOURCE_DIR}/tools/packtool.py
            $<TARGET_FILE:pkdump> ${VARN_DEMO_DIR}/src/manifest.json)
  varn_test_env(package_dump package)
endif()
