# Runs a scenario, then the scenario of the game started again, on one store file: what the first run saved
# is all the second one knows. Both runs must pass.
# -D HOOKLE=program -D FIRST=script -D SECOND=script -D STORE=file
file(REMOVE ${STORE} ${STORE}-wal ${STORE}-shm ${STORE}.purchases.json)
foreach(run FIRST SECOND)
  execute_process(COMMAND ${HOOKLE} --headless --store ${STORE} --script ${${run}} RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${run} run failed (${result}):\n${out}")
  endif()
endforeach()
