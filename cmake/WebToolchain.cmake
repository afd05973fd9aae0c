# The browser build: Debian's Emscripten, found through em-config, with the environment its
# tools need on every compile and link (its Python and the Node.js modules it loads, acorn
# among them), so that `cmake --build --preset web` works from any shell.
find_program(BROADSIDE_EM_CONFIG em-config REQUIRED)
set(BROADSIDE_WEB_ENV NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${BROADSIDE_WEB_ENV} ${BROADSIDE_EM_CONFIG} EMSCRIPTEN_ROOT
  OUTPUT_VARIABLE BROADSIDE_EMSCRIPTEN_ROOT OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
include(${BROADSIDE_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

set(launcher ${CMAKE_COMMAND} -E env ${BROADSIDE_WEB_ENV})
find_program(BROADSIDE_CCACHE ccache)
if(BROADSIDE_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher} ${BROADSIDE_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher} ${BROADSIDE_CCACHE})
else()
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
set(CMAKE_C_LINKER_LAUNCHER ${launcher})
set(CMAKE_CXX_LINKER_LAUNCHER ${launcher})
