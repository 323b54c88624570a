# The browser build of the program: loomline.js + loomline.wasm + loomline.data (the assets), and our
# own page (index.html) beside them in build/web/app/. Emscripten's page generator is not used: its HTML
# minifier fails in this version, and the page is ours to shape for phones anyway.
set(page ${CMAKE_CURRENT_SOURCE_DIR}/web)
target_link_options(loomline PRIVATE
  -sENVIRONMENT=web
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal
  "-sEXPORTED_FUNCTIONS=_main,_loomline_probe,_loomline_file_arrived,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall,addRunDependency,removeRunDependency"
  --pre-js ${page}/loomline.pre.js
  --preload-file ${CMAKE_SOURCE_DIR}/assets@/assets
  # The music is fetched after the first frame (loomline.pre.js), from beside the page.
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/audio/music/*")
set_property(TARGET loomline APPEND PROPERTY LINK_DEPENDS ${page}/loomline.pre.js ${page}/index.html)
# The data file is rebuilt when any asset changes.
file(GLOB_RECURSE loom_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET loomline APPEND PROPERTY LINK_DEPENDS ${loom_assets})

# The font, cut down to the glyphs the game bakes into its atlas (the ranges in platform/ui/Font.cpp:
# printable ASCII, Latin-1, Ğ ğ İ ı Ş ş and …), without hinting (the atlas is rasterised by
# stb_truetype, which ignores it): a tenth of the whole font's bytes, in place of it in the data file.
find_program(LOOM_PYFTSUBSET pyftsubset)
set(font ${CMAKE_SOURCE_DIR}/assets/fonts/DejaVuSans-Bold.ttf)
if(LOOM_PYFTSUBSET)
  set(font_subset ${CMAKE_CURRENT_BINARY_DIR}/font/DejaVuSans-Bold.ttf)
  add_custom_command(OUTPUT ${font_subset}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/font
    COMMAND ${LOOM_PYFTSUBSET} ${font} --output-file=${font_subset} --no-hinting --desubroutinize
            "--unicodes=U+0020-007E,U+00A0-00FF,U+011E-011F,U+0130-0131,U+015E-015F,U+2026"
    DEPENDS ${font} VERBATIM)
  add_custom_target(loomline_web_font DEPENDS ${font_subset})
  add_dependencies(loomline loomline_web_font)
  target_link_options(loomline PRIVATE "SHELL:--exclude-file ${font}"
    "SHELL:--preload-file ${font_subset}@/assets/fonts/DejaVuSans-Bold.ttf")
  set_property(TARGET loomline APPEND PROPERTY LINK_DEPENDS ${font_subset})
else()
  message(STATUS "pyftsubset not found: the browser build ships the whole font (scripts/setup web installs fonttools)")
endif()

# The page, and every file it loads also compressed with brotli (and gzip, for a browser that does not
# take brotli over plain http), for the server to send as they are (tests/web/serve.mjs).
find_program(LOOM_BROTLI brotli)
find_program(LOOM_GZIP gzip)
# The music too: Vorbis leaves a little for brotli to take (about 4 %). Not the analytics settings, which
# whoever serves the game edits in place, and a compressed copy left beside them would be sent instead.
file(GLOB music RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/audio/music/*.ogg)
set(served index.html loomline.js loomline.wasm loomline.data ${music})
set(compress_steps)
foreach(f ${served})
  if(LOOM_BROTLI)
    list(APPEND compress_steps COMMAND ${LOOM_BROTLI} -f -q 11 $<TARGET_FILE_DIR:loomline>/${f})
  endif()
  if(LOOM_GZIP)
    list(APPEND compress_steps COMMAND ${LOOM_GZIP} -f -k -9 $<TARGET_FILE_DIR:loomline>/${f})
  endif()
endforeach()
# settings/Analytics.json beside the page is the one the page uses (loomline.pre.js): as shipped it names
# no collector; whoever serves the game sets theirs there, without building it again.
add_custom_command(TARGET loomline POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page}/index.html $<TARGET_FILE_DIR:loomline>/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/audio/music
          $<TARGET_FILE_DIR:loomline>/assets/audio/music
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:loomline>/settings
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/settings/Analytics.json
          $<TARGET_FILE_DIR:loomline>/settings/Analytics.json
  ${compress_steps})
