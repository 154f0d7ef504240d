# Read by cpack before it packs: a package is made from a Release build only.
if(NOT CPACK_LUMENOHM_BUILD_TYPE STREQUAL "Release")
  message(FATAL_ERROR "lumenohm: packages are made from a Release build, this one is "
                      "'${CPACK_LUMENOHM_BUILD_TYPE}': use `make deb`")
endif()

# The libraries of the program are what the package depends on; those only the window module
# needs (SDL and what it brings) are recommended, as the module is opened only for a window
# and a machine without a display need not have them.
function(lumenohm_shlibdeps out binary)
  set(scratch "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/shlibdeps")
  file(MAKE_DIRECTORY "${scratch}/debian")
  file(TOUCH "${scratch}/debian/control")  # dpkg-shlibdeps reads the package from there
  execute_process(
    COMMAND dpkg-shlibdeps -O "${binary}"
    WORKING_DIRECTORY "${scratch}"
    OUTPUT_VARIABLE found
    ERROR_VARIABLE why
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "lumenohm: dpkg-shlibdeps failed on ${binary}: ${why}")
  endif()
  string(REGEX REPLACE "^shlibs:Depends=([^\n]*).*" "\\1" found "${found}")
  string(REPLACE ", " ";" found "${found}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

lumenohm_shlibdeps(depends "${CPACK_LUMENOHM_PROGRAM}")
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
if(CPACK_LUMENOHM_WINDOW_MODULE)
  lumenohm_shlibdeps(module_needs "${CPACK_LUMENOHM_WINDOW_MODULE}")
  set(depended "")
  foreach(entry IN LISTS depends)
    string(REGEX REPLACE " .*" "" name "${entry}")
    list(APPEND depended "${name}")
  endforeach()
  set(recommends "")
  foreach(entry IN LISTS module_needs)
    string(REGEX REPLACE " .*" "" name "${entry}")
    list(FIND depended "${name}" at)  # cpack reads this file without the IN_LIST policy
    if(at EQUAL -1)
      list(APPEND recommends "${entry}")
    endif()
  endforeach()
  list(JOIN recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
endif()
