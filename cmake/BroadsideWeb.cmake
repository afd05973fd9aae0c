# What the browser build links instead of the machine's libraries. Only the header-only
# nlohmann-json and stb reach it, through a private folder of links to exactly those two header
# trees, so the machine's own include folder (with headers built for it, not for WebAssembly)
# stays out. Window, WebGL 2 and OpenAL come with Emscripten and need nothing fetched. The targets
# bear the native build's names, so every folder links the same way in both builds.

foreach(option BROADSIDE_BUILD_SERVERS BROADSIDE_BUILD_TESTS BROADSIDE_BUILD_BENCHMARKS
    BROADSIDE_BUILD_NAVIGATION)
  if(${option})
    message(FATAL_ERROR "${option} needs native libraries; the web build turns it off")
  endif()
endforeach()

set(BROADSIDE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${BROADSIDE_WEB_INCLUDE})
foreach(header nlohmann/json.hpp stb/stb_truetype.h)
  get_filename_component(tree ${header} DIRECTORY)
  find_path(BROADSIDE_HEADERS_${tree} ${header} PATHS /usr/include NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(CREATE_LINK ${BROADSIDE_HEADERS_${tree}}/${tree} ${BROADSIDE_WEB_INCLUDE}/${tree} SYMBOLIC)
endforeach()

add_library(broadside_web_headers INTERFACE)
target_include_directories(broadside_web_headers SYSTEM INTERFACE ${BROADSIDE_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS broadside_web_headers)
add_library(broadside_web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/stb_implementation.c)
target_link_libraries(broadside_web_stb PUBLIC broadside_web_headers)
add_library(PkgConfig::STB ALIAS broadside_web_stb)

add_library(Threads::Threads INTERFACE IMPORTED)

add_library(PkgConfig::GLFW INTERFACE IMPORTED)
target_link_options(PkgConfig::GLFW INTERFACE -sUSE_GLFW=3)
add_library(PkgConfig::GLES INTERFACE IMPORTED)
target_link_options(PkgConfig::GLES INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)

# C++20 coroutines reach Emscripten's libc++ only through its experimental header, which
# engine/routines/coroutine_compat.h picks.
target_compile_options(broadside_options INTERFACE -Wno-deprecated-experimental-coroutine)

# The engine catches what a component throws, so that bad data ends one call and not the game.
target_compile_options(broadside_options INTERFACE -fexceptions)
target_link_options(broadside_options INTERFACE -fexceptions)
