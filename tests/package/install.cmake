# Install and verify tests: fixtures made by the packaging tool, the gtest program, and the
# demo-product install checked from the Linux side.
set(_instfx ${CMAKE_BINARY_DIR}/generated/tests/install)
file(GLOB _inst_packtool CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/packtool.py ${CMAKE_SOURCE_DIR}/tools/pack/*.py)
add_custom_command(
  OUTPUT ${_instfx}/stamp
  COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/install_fixtures.py ${_instfx}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/install_fixtures.py ${_inst_packtool}
  COMMENT "Building the install test fixtures"
  VERBATIM)
add_custom_target(package_install_fixtures DEPENDS ${_instfx}/stamp)

target_sources(package_test_install PRIVATE ${CMAKE_CURRENT_LIST_DIR}/bundle.cpp)
add_dependencies(package_test_install package_install_fixtures)

# The demo product in both modes, installed and verified by install_demo, checked by Python.
set(_demo ${CMAKE_BINARY_DIR}/demo)
add_custom_command(
  OUTPUT ${_instfx}/demo_inline/packages.bundle
  COMMAND ${VARN_PYTHON} ${CMAKE_SOURCE_DIR}/tools/packtool.py build ${_demo}/src/manifest.json
          ${_instfx}/demo_inline --mode inline
  DEPENDS ${_demo}/src/manifest.json ${_inst_packtool}
  COMMENT "Building the demo packages in inline mode"
  VERBATIM)
add_custom_target(package_install_demo_inline DEPENDS ${_instfx}/demo_inline/packages.bundle)
add_dependencies(package_install_demo_inline varn_packages)

add_executable(install_demo ${CMAKE_CURRENT_LIST_DIR}/install_demo.cpp ${CMAKE_CURRENT_LIST_DIR}/bundle.cpp)
target_link_libraries(install_demo PRIVATE varn_package)
add_dependencies(install_demo varn_packages package_install_demo_inline)
foreach(_mode file inline)
  if(_mode STREQUAL file)
    set(_bundle ${_demo}/packages.bundle)
    set(_pkg ${_demo}/setup_varn_online.bin)
  else()
    set(_bundle ${_instfx}/demo_inline/packages.bundle)
    set(_pkg -)
  endif()
  add_test(NAME package_install_demo_${_mode}
    COMMAND ${VARN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/install_driver.py --cli $<TARGET_FILE:install_demo>
            --manifest ${_demo}/src/manifest.json --bundle ${_bundle} --package ${_pkg}
            --name package_install_demo_${_mode})
  varn_test_env(package_install_demo_${_mode} package)
endforeach()

# Out of memory: operator new replaced in the program, the install fixtures.
target_sources(package_test_nomem PRIVATE ${CMAKE_CURRENT_LIST_DIR}/bundle.cpp)
add_dependencies(package_test_nomem package_install_fixtures)
