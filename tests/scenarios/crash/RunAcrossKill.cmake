# Runs a scenario that ends by killing the game, then the scenario of the restarted game, on one store file
# (and the store's purchase ledger beside it). The first run must die, the second must pass.
# -D HOOKLE=program -D FIRST=script -D SECOND=script -D STORE=file
file(REMOVE ${STORE} ${STORE}-wal ${STORE}-shm ${STORE}.purchases.json)
execute_process(COMMAND ${HOOKLE} --headless --store ${STORE} --script ${FIRST} RESULT_VARIABLE first
                OUTPUT_VARIABLE out1 ERROR_VARIABLE out1)
if(first EQUAL 0)
  message(FATAL_ERROR "the first run was meant to be killed, and ended normally:\n${out1}")
endif()
if(NOT EXISTS ${STORE}.purchases.json)
  message(FATAL_ERROR "the first run left no purchase ledger beside ${STORE}:\n${out1}")
endif()
execute_process(COMMAND ${HOOKLE} --headless --store ${STORE} --script ${SECOND} RESULT_VARIABLE second
                OUTPUT_VARIABLE out2 ERROR_VARIABLE out2)
if(NOT second EQUAL 0)
  message(FATAL_ERROR "the restarted run failed (${second}):\n${out2}")
endif()
