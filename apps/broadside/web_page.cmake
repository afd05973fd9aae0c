# The page: our index.html and start-up script, the game as broadside.js and broadside.wasm,
# broadside.data with the fonts, and the cipher and digest modules from web/node_modules, all in
# <build>/page, ready to be served as static files.
set(page_dir ${CMAKE_BINARY_DIR}/page)
set(web_dir ${PROJECT_SOURCE_DIR}/web)

foreach(font DejaVuSans DejaVuSans-Bold)
  find_file(BROADSIDE_FONT_${font} ${font}.ttf PATHS /usr/share/fonts/truetype/dejavu
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endforeach()

add_executable(broadside web_main.cpp page_test_probe.cpp ${shared_sources})
target_link_libraries(broadside PRIVATE broadside_options broadside_game broadside_platform
  broadside_platform_websocket broadside_platform_window broadside_render)
set_target_properties(broadside PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${page_dir})
target_link_options(broadside PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  # The browser tests find the game's buttons through page_test_probe.h.
  -sEXPORTED_RUNTIME_METHODS=[ccall]
  "SHELL:--preload-file ${BROADSIDE_FONT_DejaVuSans}@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${BROADSIDE_FONT_DejaVuSans-Bold}@/fonts/DejaVuSans-Bold.ttf")

# The modules the page imports, copied as they are from the installed packages.
set(noble ${web_dir}/node_modules/@noble)
set(page_modules
  ciphers/aes.js ciphers/_polyval.js ciphers/utils.js
  hashes/legacy.js hashes/_md.js hashes/_u64.js hashes/utils.js)
if(NOT EXISTS ${noble}/ciphers/aes.js OR NOT EXISTS ${noble}/hashes/legacy.js)
  message(FATAL_ERROR "web/node_modules is missing its packages: run scripts/build-web")
endif()
set(page_files)
foreach(module ${page_modules})
  add_custom_command(OUTPUT ${page_dir}/modules/${module}
    COMMAND ${CMAKE_COMMAND} -E copy ${noble}/${module} ${page_dir}/modules/${module}
    DEPENDS ${noble}/${module})
  list(APPEND page_files ${page_dir}/modules/${module})
endforeach()
foreach(file index.html broadside-page.js)
  add_custom_command(OUTPUT ${page_dir}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/${file} ${page_dir}/${file}
    DEPENDS ${web_dir}/${file})
  list(APPEND page_files ${page_dir}/${file})
endforeach()
add_custom_target(broadside_page ALL DEPENDS ${page_files})
