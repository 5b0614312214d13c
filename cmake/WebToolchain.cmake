# The browser build: Debian's emscripten, with the host's header-only libraries.
#
# Emscripten's own toolchain does the compiler set-up. nlohmann-json, GLM and stb come from the
# host's /usr/include, but that folder cannot go on the include path whole (its C library headers
# would shadow emscripten's), so only those three folders are linked into a folder of the build
# tree that every C++ file sees. find_package finds our own stand-in configs for the two
# packages the project asks for (cmake/web/).
if(DEFINED ENV{EMSCRIPTEN_ROOT})
  set(LUMO_EMSCRIPTEN_ROOT "$ENV{EMSCRIPTEN_ROOT}")
else()
  set(LUMO_EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
include("${LUMO_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# The engine catches errors escaping hooks, so C++ exceptions must work (emscripten's default
# aborts on the first throw).
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
# The coroutine header the engine maps (engine/routine/Coroutine.h) is the only one this libc++
# has; clang 14 warns on each use of it.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-deprecated-experimental-coroutine")

set(LUMO_HOST_INCLUDE /usr/include CACHE PATH "Folder holding the host's nlohmann/, glm/ and stb/ headers")
set(LUMO_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
foreach(library nlohmann glm stb)
  if(NOT EXISTS "${LUMO_HOST_INCLUDE}/${library}")
    message(FATAL_ERROR "the web build needs ${LUMO_HOST_INCLUDE}/${library} (install ./lumo's packages first)")
  endif()
  if(NOT EXISTS "${LUMO_HOST_HEADERS}/${library}")
    file(MAKE_DIRECTORY "${LUMO_HOST_HEADERS}")
    file(CREATE_LINK "${LUMO_HOST_INCLUDE}/${library}" "${LUMO_HOST_HEADERS}/${library}" SYMBOLIC)
  endif()
endforeach()
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${LUMO_HOST_HEADERS}")
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES "${LUMO_HOST_HEADERS}")

set(nlohmann_json_DIR "${CMAKE_CURRENT_LIST_DIR}/web" CACHE PATH "" FORCE)
set(glm_DIR "${CMAKE_CURRENT_LIST_DIR}/web" CACHE PATH "" FORCE)

# Linking at -O1 and above runs emscripten's JavaScript optimiser on node, which needs Debian's
# acorn module.
set(LUMO_NODE_PATH /usr/share/nodejs CACHE PATH "Folder of node modules holding acorn")
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "NODE_PATH=${LUMO_NODE_PATH}")
