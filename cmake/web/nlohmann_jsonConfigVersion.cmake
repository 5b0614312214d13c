# The web build accepts the version of the host's nlohmann-json headers.
include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)
