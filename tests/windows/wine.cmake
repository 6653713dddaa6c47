# Running the Windows build's programs under wine, headless and quiet, in the
# prefix that scripts/setup_windows.sh made.
if(NOT KV_WINE OR NOT KV_WINESERVER OR NOT KV_WINE_PREFIX)
  message(FATAL_ERROR "KV_WINE, KV_WINESERVER and KV_WINE_PREFIX must name wine and its prefix (run ./dev, which sets them)")
endif()
set(KV_WINE_RUN ${PROJECT_BINARY_DIR}/wine_run.sh)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_run.sh.in ${KV_WINE_RUN} @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Test programs, and their listing by gtest_discover_tests, run through it.
set(CMAKE_CROSSCOMPILING_EMULATOR ${KV_WINE_RUN})

# Every test that runs a Windows program shares one wine session.
add_test(NAME wine_session_start COMMAND ${KV_WINE_RUN} --start-session)
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine)

# Debian's GoogleTest sources, built with the cross compiler (they name
# GTest::gtest and GTest::gtest_main themselves).
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
