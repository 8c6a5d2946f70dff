# Runs the search bench at DEPTH (with FULL, --full for the full-strength search) and compares
# its node count with the committed signature.
execute_process(COMMAND ${BENCH} search --depth ${DEPTH} ${FULL} --signature OUTPUT_VARIABLE actual
                RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "orvane-bench search failed (${rc})")
endif()
file(READ ${EXPECTED} expected)
string(STRIP "${expected}" expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR
          "search signature changed: expected ${expected} nodes, got ${actual}.\n"
          "If the search or the evaluation changed on purpose, regenerate it with\n"
          "  orvane-bench search --depth ${DEPTH} ${FULL} --signature > ${EXPECTED}\n"
          "and name the new count in the commit message (Bench: ${actual}).")
endif()
message(STATUS "search signature ${actual} nodes")
