# Puts the web page together in OUT_DIR from the page's sources (SOURCE_DIR), the program as
# emscripten built it (WASM_DIR: lumenohm.js, lumenohm.wasm) and the icons (ICON_DIR). Every
# file but index.html and the service worker is named by its content (name.HASH.ext), and the
# names in the page, the manifest and the worker follow, so a browser never loads one build's
# page with another's files. Files of earlier builds are removed.
#   cmake -DSOURCE_DIR=... -DWASM_DIR=... -DICON_DIR=... -DOUT_DIR=... -P assemble_page.cmake
foreach(var SOURCE_DIR WASM_DIR ICON_DIR OUT_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "assemble_page: ${var} is not set")
  endif()
endforeach()

# In this order: a file whose text names others comes after them.
set(files
  "${WASM_DIR}/lumenohm.wasm" "${WASM_DIR}/lumenohm.js"
  "${SOURCE_DIR}/lumenohm.css" "${SOURCE_DIR}/lumenohm-page.js"
  "${ICON_DIR}/favicon.png" "${ICON_DIR}/icon-192.png" "${ICON_DIR}/icon-512.png"
  "${SOURCE_DIR}/lumenohm.webmanifest")

# Each "name" in the text of `var` that a file was renamed from, in quotes, becomes its new name.
function(rename_in var)
  set(text "${${var}}")
  foreach(pair ${renames})
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    string(REPLACE "\"${from}\"" "\"${to}\"" text "${text}")
  endforeach()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

set(staging "${OUT_DIR}.new")
file(REMOVE_RECURSE "${staging}")
file(MAKE_DIRECTORY "${staging}")
set(renames "")
set(kept "")
foreach(path ${files})
  get_filename_component(name "${path}" NAME)
  string(REGEX MATCH "^(.*)(\\.[a-z]+)$" _ "${name}")
  set(stem "${CMAKE_MATCH_1}")
  set(ext "${CMAKE_MATCH_2}")
  if(name MATCHES "\\.webmanifest$")
    file(READ "${path}" text)
    rename_in(text)
    string(SHA256 hash "${text}")
  else()
    file(SHA256 "${path}" hash)
  endif()
  string(SUBSTRING "${hash}" 0 12 hash)
  set(hashed "${stem}.${hash}${ext}")
  if(name MATCHES "\\.webmanifest$")
    file(WRITE "${staging}/${hashed}" "${text}")
  else()
    file(COPY_FILE "${path}" "${staging}/${hashed}")
  endif()
  list(APPEND renames "${name}|${hashed}")
  list(APPEND kept "${hashed}")
endforeach()

# The page names each file in quotes; the program's wasm is named in a meta element.
file(READ "${SOURCE_DIR}/index.html" page)
rename_in(page)
file(WRITE "${staging}/index.html" "${page}")

# The worker's build is the page's hash: the page names every other file by its content.
string(SHA256 build "${page}")
string(SUBSTRING "${build}" 0 12 build)
set(list "'./', 'index.html'")
foreach(name ${kept})
  string(APPEND list ", '${name}'")
endforeach()
file(READ "${SOURCE_DIR}/service-worker.js" worker)
string(REPLACE "@BUILD@" "${build}" worker "${worker}")
string(REPLACE "@FILES@" "${list}" worker "${worker}")
file(WRITE "${staging}/service-worker.js" "${worker}")

# The new build replaces the old one whole.
file(REMOVE_RECURSE "${OUT_DIR}")
file(RENAME "${staging}" "${OUT_DIR}")
