# Run by cpack in the staged tree before packing: strip leaves the compilers' .comment and
# .note sections in the executables and the window module, which a Debian package drops as
# dh_strip does.
if(NOT CPACK_LUMENOHM_OBJCOPY)
  return()  # no objcopy: lintian only mentions the sections
endif()
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB executables "${staged}/bin/*" "${staged}/lib/lumenohm/*.so"
     "${staged}/lib/*/lumenohm/*.so")
foreach(executable IN LISTS executables)
  execute_process(
    COMMAND "${CPACK_LUMENOHM_OBJCOPY}" --remove-section=.comment --remove-section=.note
            "${executable}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "lumenohm: objcopy could not strip ${executable}")
  endif()
endforeach()
