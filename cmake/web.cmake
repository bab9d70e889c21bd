# The browser page's build with Debian's emscripten (scripts/build.sh --web):
# the editor as tessaro.js and tessaro.wasm beside the page's own files in
# site/, a static site for any web server.
#
# -fexceptions: the error trap catches the device's errors, which emscripten
# leaves uncaught without it. ASYNCIFY: the editor's loops wait for keys and
# frames, which in a page means returning to the browser between them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(tessaro_web_page)
  set(site ${CMAKE_BINARY_DIR}/site)
  add_executable(tessaro app/web/main.cpp)
  target_link_libraries(tessaro PRIVATE tessaro_web_app)
  set_target_properties(tessaro PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site})
  target_link_options(tessaro PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8 -lidbfs.js)
  # The page's own files, copied whenever they change; the service worker is
  # written from its template once they and the editor are in place.
  set(worker ${CMAKE_SOURCE_DIR}/app/web/site/service_worker.js)
  file(GLOB page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/site/*)
  list(REMOVE_ITEM page ${worker})
  set(kept tessaro.js tessaro.wasm)
  foreach(file ${page})
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${site}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${site}/${name}
                       DEPENDS ${file} VERBATIM)
    list(APPEND copied ${site}/${name})
    list(APPEND kept ${name})
  endforeach()
  add_custom_command(OUTPUT ${site}/service_worker.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${worker} "-DFILES=${kept}"
            -P ${CMAKE_SOURCE_DIR}/cmake/service_worker.cmake
    DEPENDS ${worker} ${copied} tessaro ${CMAKE_SOURCE_DIR}/cmake/service_worker.cmake VERBATIM)
  add_custom_target(page_files ALL DEPENDS ${copied} ${site}/service_worker.js)
endfunction()
