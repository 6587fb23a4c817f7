# Run as a script (cmake -DSOURCE_DIR=... -DSTAMP=... -P): every quoted include under SOURCE_DIR names its
# file from src/ ("level/GameManager.h"), never bare ("GameManager.h") nor climbing ("../level/X.h"), since
# those two forms are resolved beside the including file and so reach past the layers' include roots.
# Lists every offending line and fails; touches STAMP when all is well.
file(GLOB_RECURSE sources ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" name "${line}")
    if(NOT name MATCHES "/" OR name MATCHES "(^|/)\\.\\.?/")
      file(RELATIVE_PATH relative ${SOURCE_DIR} ${source})
      string(APPEND faults "  src/${relative}: #include \"${name}\"\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes must be spelled from src/ (\"folder/File.h\"), so that each layer sees only "
                      "the layers below it:\n${faults}")
endif()
file(TOUCH ${STAMP})
