# The browser page's build with Debian's emscripten (scripts/build.sh --web):
# the editor as tessaro.js and tessaro.wasm beside the page's own files in
# site/, a static site for any web server.
#
# -fexceptions: the error trap catches the device's errors, which emscripten
# leaves uncaught without it. ASYNCIFY: the editor's loops wait for keys and
# frames, which in a page means returning to the browser between them.
#
# Size, for a first load over a slow school line: -Oz with link-time
# optimisation and emmalloc take the wasm from about 200 KB to about 157 KB
# gzipped, instrumenting for ASYNCIFY only the functions that can be on the
# stack at a pause (about 230 of 1,500) to about 136 KB, and wasm-opt run
# again until nothing changes to about 134 KB. The scripts (emscripten's glue
# and the page's own) lose comments, spaces and long local names
# (cmake/minify.js), the stylesheet its comments and spaces: together from
# about 45 KB gzipped to about 30 KB.
add_compile_options(-fexceptions -Oz -flto)
add_link_options(-fexceptions -Oz -flto)
find_program(TESSARO_GZIP gzip REQUIRED)
find_program(TESSARO_BROTLI brotli)
find_program(TESSARO_WASM_DIS wasm-dis REQUIRED)
find_program(TESSARO_WASM_OPT wasm-opt REQUIRED)
find_program(TESSARO_NODE NAMES node nodejs REQUIRED)
set(TESSARO_MINIFY ${TESSARO_NODE} ${CMAKE_SOURCE_DIR}/cmake/minify.js)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# NAME.gz (and NAME.br where Debian's brotli is installed) beside NAME, for
# servers that send a precompressed file to browsers that accept it.
function(tessaro_precompress_commands out file)
  set(commands COMMAND ${TESSARO_GZIP} -9 -n -k -f ${file})
  if(TESSARO_BROTLI)
    list(APPEND commands COMMAND ${TESSARO_BROTLI} -q 11 -k -f ${file})
  endif()
  set(${out} ${commands} PARENT_SCOPE)
endfunction()

# INCOMING_MODULE_JS_API: the fields of Module that page.js sets before the
# glue loads and that the glue reads (page is the page's own); the glue
# ignores any other, so a field page.js comes to set must be named here.
# TEXTDECODER=2: every browser the page runs in decodes UTF-8 itself.
set(TESSARO_WEB_LINK_OPTIONS
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sMALLOC=emmalloc
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8 -lidbfs.js
  -sINCOMING_MODULE_JS_API=arguments,canvas,print,printErr,onAbort -sTEXTDECODER=2)

# The list of the functions that can be on the stack when the editor pauses,
# read from a probe: the same link with nothing instrumented, names kept and
# imports not renamed (ASSERTIONS), so that its functions are those the real
# link instruments (cmake/asyncify_pauses.py says how the calls are followed).
function(tessaro_asyncify_list out)
  set(dir ${CMAKE_BINARY_DIR}/asyncify_probe)
  add_executable(tessaro_probe app/web/main.cpp)
  target_link_libraries(tessaro_probe PRIVATE tessaro_web_app)
  set_target_properties(tessaro_probe PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${dir})
  target_link_options(tessaro_probe PRIVATE ${TESSARO_WEB_LINK_OPTIONS} -sASYNCIFY_ONLY=main -sASSERTIONS=1
                      --profiling-funcs)
  set(list ${CMAKE_BINARY_DIR}/asyncify_only.txt)
  add_custom_command(OUTPUT ${list}
    COMMAND ${TESSARO_WASM_DIS} ${dir}/tessaro_probe.wasm -o ${dir}/tessaro_probe.wat
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/asyncify_pauses.py ${dir}/tessaro_probe.wat ${list}
    DEPENDS tessaro_probe ${CMAKE_SOURCE_DIR}/cmake/asyncify_pauses.py VERBATIM)
  add_custom_target(asyncify_list DEPENDS ${list})
  set(${out} ${list} PARENT_SCOPE)
endfunction()

function(tessaro_web_page)
  set(site ${CMAKE_BINARY_DIR}/site)
  tessaro_asyncify_list(pauses)
  add_executable(tessaro app/web/main.cpp)
  target_link_libraries(tessaro PRIVATE tessaro_web_app)
  set_target_properties(tessaro PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site} LINK_DEPENDS ${pauses})
  add_dependencies(tessaro asyncify_list)
  target_link_options(tessaro PRIVATE ${TESSARO_WEB_LINK_OPTIONS} -sASYNCIFY_ONLY=@${pauses})
  tessaro_precompress_commands(pack_js ${site}/tessaro.js)
  tessaro_precompress_commands(pack_wasm ${site}/tessaro.wasm)
  # emcc's own wasm-opt run cannot repeat its passes (they include ASYNCIFY's
  # instrumentation): a second run of the size passes alone, to a fixed point.
  add_custom_command(TARGET tessaro POST_BUILD
    COMMAND ${TESSARO_WASM_OPT} --mvp-features -Oz --converge ${site}/tessaro.wasm -o ${site}/tessaro.wasm
    COMMAND ${TESSARO_MINIFY} glue ${site}/tessaro.js ${site}/tessaro.js ${pack_js} ${pack_wasm} VERBATIM)
  # The page's own files, copied (scripts and stylesheets made smaller, the
  # sources kept as they are for reading and for the tests that read them)
  # and compressed whenever they change; the service worker is written from
  # its template once they and the editor are in place.
  set(worker ${CMAKE_SOURCE_DIR}/app/web/site/service_worker.js)
  file(GLOB page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/site/*)
  list(REMOVE_ITEM page ${worker})
  set(kept tessaro.js tessaro.wasm)
  foreach(file ${page})
    get_filename_component(name ${file} NAME)
    tessaro_precompress_commands(pack ${site}/${name})
    if(name MATCHES "\\.js$")
      set(copy ${TESSARO_MINIFY} script ${file} ${site}/${name})
    elseif(name MATCHES "\\.css$")
      set(copy ${TESSARO_MINIFY} style ${file} ${site}/${name})
    else()
      set(copy ${CMAKE_COMMAND} -E copy ${file} ${site}/${name})
    endif()
    add_custom_command(OUTPUT ${site}/${name} COMMAND ${copy} ${pack}
                       DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/minify.js VERBATIM)
    list(APPEND copied ${site}/${name})
    list(APPEND kept ${name})
  endforeach()
  tessaro_precompress_commands(pack_worker ${site}/service_worker.js)
  add_custom_command(OUTPUT ${site}/service_worker.js
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${worker} "-DFILES=${kept}"
            -P ${CMAKE_SOURCE_DIR}/cmake/service_worker.cmake ${pack_worker}
    DEPENDS ${worker} ${copied} tessaro ${CMAKE_SOURCE_DIR}/cmake/service_worker.cmake VERBATIM)
  add_custom_target(page_files ALL DEPENDS ${copied} ${site}/service_worker.js)
endfunction()
