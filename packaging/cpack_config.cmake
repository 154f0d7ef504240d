# Read by cpack before it packs: a package is made from a Release build only.
if(NOT CPACK_LUMENOHM_BUILD_TYPE STREQUAL "Release")
  message(FATAL_ERROR "lumenohm: packages are made from a Release build, this one is "
                      "'${CPACK_LUMENOHM_BUILD_TYPE}': use `make deb`")
endif()
