# The web build's nlohmann-json: the host's headers, reached through the toolchain's include folder.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
endif()
