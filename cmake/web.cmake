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
# stack at a pause (about 190 of 1,900) to about 136 KB, and wasm-opt run
# again until nothing changes to about 134 KB. The scripts (emscripten's glue
# and the page's own) lose comments, spaces and long local names
# (cmake/minify.js), the glue also the runtime's methods nothing names, the
# stylesheet its comments and spaces: together from about 45 KB gzipped to
# about 29 KB. The split below then leaves about 111 KB of the wasm for the
# first load, 140 KB with the scripts.
add_compile_options(-fexceptions -Oz -flto)
add_link_options(-fexceptions -Oz -flto)
find_program(TESSARO_GZIP gzip REQUIRED)
find_program(TESSARO_ZOPFLI zopfli)
find_program(TESSARO_BROTLI brotli)
find_program(TESSARO_WASM_DIS wasm-dis REQUIRED)
find_program(TESSARO_WASM_OPT wasm-opt REQUIRED)
find_program(TESSARO_WASM_SPLIT wasm-split REQUIRED)
find_program(TESSARO_LLVM_NM NAMES llvm-nm llvm-nm-14 REQUIRED)
find_program(TESSARO_NODE NAMES node nodejs REQUIRED)
set(TESSARO_MINIFY ${TESSARO_NODE} ${CMAKE_SOURCE_DIR}/cmake/minify.js)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# NAME.gz (and NAME.br where Debian's brotli is installed) beside NAME, for
# servers that send a precompressed file to browsers that accept it. Debian's
# zopfli, where installed, writes the same gzip format about 6 % smaller than
# gzip -9, at a few seconds' more build time.
function(tessaro_precompress_commands out file)
  if(TESSARO_ZOPFLI)
    set(commands COMMAND ${TESSARO_ZOPFLI} --gzip ${file})
  else()
    set(commands COMMAND ${TESSARO_GZIP} -9 -n -k -f ${file})
  endif()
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
  -sINCOMING_MODULE_JS_API=arguments,canvas,print,printErr,onAbort,loadSplitModule -sTEXTDECODER=2)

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

# What tessaro.deferred.wasm holds: the objects (archive:objects, or a whole
# archive) whose code neither the start nor a pupil's first keys run (cursor
# moves, Draw, the redraw), so that the first load carries the rest alone. The
# BASIC runner, the GIF and PNG exchange, the screens of help, keys, status
# and about, the play and animate commands, the program files and the page's
# uploads. The page loads the deferred file once its first frame is shown
# (page.js); the test split.test.mjs holds the start and first keys to
# running none of it.
function(tessaro_deferred_objects out)
  set(${out}
    $<TARGET_FILE:tessaro_basic> $<TARGET_FILE:tessaro_gif> $<TARGET_FILE:tessaro_exchange> $<TARGET_FILE:tessaro_files>
    $<TARGET_FILE:tessaro_screens>:about_screen,help_screens,keys_list,status_screen,usage_screen
    $<TARGET_FILE:tessaro_image>:animate,animate_stage,buffer_view,clipboard_commands,colour_tools,grid_change,play_frames,roll_mirror,undo_commands
    $<TARGET_FILE:tessaro_ui>:buffer_shapes,color_picker,confirm_box,input_field,message_box,onion_skin,prompt_panel,setup_screen,shape_pictures
    $<TARGET_FILE:tessaro_editor>:run_command,program_for_run,exit_screen
    $<TARGET_FILE:tessaro_web_app>:page_files,page_gif
    $<TARGET_FILE:tessaro_device>:circle,flood_fill,graphics_array
    PARENT_SCOPE)
endfunction()

function(tessaro_web_page)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(split ${CMAKE_BINARY_DIR}/split)
  tessaro_asyncify_list(pauses)
  tessaro_deferred_objects(deferred)
  # The page's scripts, whose names keep the glue's runtime methods they call.
  file(GLOB page_scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/site/*.js)
  list(REMOVE_ITEM page_scripts ${CMAKE_SOURCE_DIR}/app/web/site/service_worker.js)
  add_executable(tessaro app/web/main.cpp)
  target_link_libraries(tessaro PRIVATE tessaro_web_app)
  set_target_properties(tessaro PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site} LINK_DEPENDS
    "${pauses};${CMAKE_SOURCE_DIR}/cmake/deferred_functions.py;${CMAKE_SOURCE_DIR}/cmake/minify.js;${CMAKE_SOURCE_DIR}/cmake/glue_prune.js;${page_scripts}")
  add_dependencies(tessaro asyncify_list)
  # SPLIT_MODULE: the glue's placeholders, which call Module.loadSplitModule
  # the first time a deferred function is called; the wasm it writes is
  # replaced below by the split of tessaro.wasm.orig. Names are kept for the
  # split to choose by (the split's own output drops them).
  target_link_options(tessaro PRIVATE ${TESSARO_WEB_LINK_OPTIONS} -sASYNCIFY_ONLY=@${pauses} -sSPLIT_MODULE
                      --profiling-funcs -Wno-experimental)
  tessaro_precompress_commands(pack_js ${site}/tessaro.js)
  tessaro_precompress_commands(pack_wasm ${site}/tessaro.wasm)
  tessaro_precompress_commands(pack_deferred ${site}/tessaro.deferred.wasm)
  # emcc's own wasm-opt run cannot repeat its passes (they include ASYNCIFY's
  # instrumentation): a second run of the size passes alone, to a fixed point,
  # a third that makes one function of those that differ only in constants and
  # callees (whose copies the fixed point's inlining would undo), then the split (the deferred module shares the primary's memory, table and
  # ASYNCIFY's state, mutable globals that every browser imports).
  add_custom_command(TARGET tessaro POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${split}
    COMMAND ${TESSARO_WASM_OPT} --mvp-features -g -Oz --converge ${site}/tessaro.wasm.orig -o ${split}/tessaro.wasm
    COMMAND ${TESSARO_WASM_OPT} --mvp-features -g -Oz --merge-similar-functions ${split}/tessaro.wasm -o ${split}/tessaro.wasm
    COMMAND ${CMAKE_COMMAND} -E remove ${site}/tessaro.wasm.orig
    COMMAND ${TESSARO_WASM_DIS} ${split}/tessaro.wasm -o ${split}/tessaro.wat
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/deferred_functions.py ${split}/tessaro.wat
            ${TESSARO_LLVM_NM} ${split}/deferred.txt ${deferred}
    COMMAND ${TESSARO_WASM_SPLIT} --mvp-features --enable-mutable-globals ${split}/tessaro.wasm
            --split-funcs=@${split}/deferred.txt --placeholdermap -o1 ${site}/tessaro.wasm
            -o2 ${site}/tessaro.deferred.wasm
    COMMAND ${CMAKE_COMMAND} -E rename ${site}/tessaro.wasm.placeholders ${split}/placeholders.txt
    COMMAND ${TESSARO_MINIFY} glue ${site}/tessaro.js ${site}/tessaro.js ${page_scripts} ${pack_js} ${pack_wasm} ${pack_deferred}
    VERBATIM)
  # The page's own files, copied (scripts and stylesheets made smaller, the
  # sources kept as they are for reading and for the tests that read them)
  # and compressed whenever they change; the service worker is written from
  # its template once they and the editor are in place.
  set(worker ${CMAKE_SOURCE_DIR}/app/web/site/service_worker.js)
  file(GLOB page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/site/*)
  list(REMOVE_ITEM page ${worker})
  set(kept tessaro.js tessaro.wasm tessaro.deferred.wasm)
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
