# The web build accepts the version of the host's GLM headers.
include(/usr/share/cmake/glm/glmConfigVersion.cmake)
