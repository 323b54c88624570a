# The browser build of the program: loomline.js + loomline.wasm + loomline.data (the assets), and our
# own page (index.html) beside them in build/web/app/. Emscripten's page generator is not used: its HTML
# minifier fails in this version, and the page is ours to shape for phones anyway.
set(page ${CMAKE_CURRENT_SOURCE_DIR}/web)
target_link_options(loomline PRIVATE
  -sENVIRONMENT=web
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal
  "-sEXPORTED_FUNCTIONS=_main,_loomline_probe,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall,addRunDependency,removeRunDependency"
  --pre-js ${page}/loomline.pre.js
  --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets)
set_property(TARGET loomline APPEND PROPERTY LINK_DEPENDS ${page}/loomline.pre.js)
# The data file is rebuilt when any asset changes.
file(GLOB_RECURSE loom_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET loomline APPEND PROPERTY LINK_DEPENDS ${loom_assets})
add_custom_command(TARGET loomline POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page}/index.html $<TARGET_FILE_DIR:loomline>/index.html)
