# Online update tests: fixtures made with the packaging tool's library, and the scenario program
# run beside the local HTTPS server by update_driver.py.
set(_updfx ${CMAKE_BINARY_DIR}/generated/tests/update)
file(GLOB _upd_packtool CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/packtool.py ${CMAKE_SOURCE_DIR}/tools/pack/*.py)
add_custom_command(
  OUTPUT ${_updfx}/stamp
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/update_fixtures.py ${_updfx}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/update_fixtures.py ${_upd_packtool} ${CMAKE_SOURCE_DIR}/tools/pack_settings.json
  COMMENT "Building the update test fixtures"
  VERBATIM)
add_custom_target(package_update_fixtures DEPENDS ${_updfx}/stamp)

add_executable(update_rootcert ${CMAKE_CURRENT_LIST_DIR}/update_rootcert.cpp)
target_link_libraries(update_rootcert PRIVATE crypt32)

add_executable(update_scenarios ${CMAKE_CURRENT_LIST_DIR}/update_scenarios.cpp ${CMAKE_CURRENT_LIST_DIR}/bundle.cpp)
target_link_libraries(update_scenarios PRIVATE varn_package GTest::gtest GTest::gtest_main)
add_dependencies(update_scenarios package_update_fixtures)

set(_upd_driver ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/update_driver.py
    --rootcert $<TARGET_FILE:update_rootcert>)
# The certificate rows need a build that trusts its own root alone (under Wine, Schannel with the
# system's store takes any certificate).
set(_bad_certs "")
if(VARN_TRUSTED_ROOT)
  set(_bad_certs --bad-certs)
endif()
add_test(NAME package_update_scenarios
  COMMAND ${_upd_driver} --name package_update_scenarios ${_bad_certs} $<TARGET_FILE:update_scenarios>
          --gtest_filter=-*Slow*)
varn_test_env(package_update_scenarios package)
# The 60-second low-speed abort: labelled slow as well, so quick runs can leave it out.
add_test(NAME package_update_slow
  COMMAND ${_upd_driver} --name package_update_slow $<TARGET_FILE:update_scenarios> --gtest_filter=*Slow*)
varn_test_env(package_update_slow package)
set_tests_properties(package_update_slow PROPERTIES LABELS "package;slow" TIMEOUT 600)
