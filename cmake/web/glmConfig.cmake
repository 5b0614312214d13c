# The web build's GLM: the host's headers, reached through the toolchain's include folder.
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
endif()
