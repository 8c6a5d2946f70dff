# Installs the PGN reader of the read-back test into DIR from the committed package files,
# with npm ci, unless the same lock file is already installed there.
#   cmake -DSRC=<folder with package.json> -DDIR=<install folder> -DNPM=<npm> -P install.cmake
if(NOT NPM)
  message(FATAL_ERROR "npm is needed for the PGN read-back test: run scripts/deps.sh")
endif()
file(MAKE_DIRECTORY ${DIR})
set(installed ${DIR}/node_modules/.orvane-lock.json)
if(EXISTS ${DIR}/node_modules/chess.js/package.json AND EXISTS ${installed})
  file(SHA256 ${SRC}/package-lock.json want)
  file(SHA256 ${installed} have)
  if(want STREQUAL have)
    return()
  endif()
endif()
file(COPY ${SRC}/package.json ${SRC}/package-lock.json DESTINATION ${DIR})
execute_process(COMMAND ${NPM} ci --no-audit --no-fund --prefer-offline WORKING_DIRECTORY ${DIR}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "npm ci failed in ${DIR}")
endif()
file(COPY_FILE ${SRC}/package-lock.json ${installed})
