# Runs plumora-headless on one script in a fresh output folder and checks the exit status, the
# standard error and the files written.
#   HEADLESS, SCRIPT (empty: the built-in session), OUT, EXPECT_EXIT; optional EXPECT_STDERR and
#   FORBID_STDERR (substrings), EXPECT_FILES and FORBID_FILES (names under OUT, separated by '|');
#   ARGS (more options for the host, likewise).
string(REPLACE "|" ";" EXPECT_FILES "${EXPECT_FILES}")
string(REPLACE "|" ";" FORBID_FILES "${FORBID_FILES}")
string(REPLACE "|" ";" ARGS "${ARGS}")
if(SCRIPT)
  list(APPEND ARGS --script ${SCRIPT})
endif()
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${HEADLESS} ${ARGS} --out ${OUT}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 100)
if(NOT status STREQUAL EXPECT_EXIT)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_EXIT}\nstderr:\n${err}")
endif()
if(DEFINED EXPECT_STDERR)
  string(FIND "${err}" "${EXPECT_STDERR}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stderr lacks \"${EXPECT_STDERR}\":\n${err}")
  endif()
endif()
if(DEFINED FORBID_STDERR)
  string(FIND "${err}" "${FORBID_STDERR}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "stderr has \"${FORBID_STDERR}\":\n${err}")
  endif()
endif()
foreach(name IN LISTS EXPECT_FILES)
  if(NOT EXISTS ${OUT}/${name})
    message(FATAL_ERROR "${name} was not written")
  endif()
  file(SIZE ${OUT}/${name} size)
  if(size EQUAL 0)
    message(FATAL_ERROR "${name} is empty")
  endif()
endforeach()
foreach(name IN LISTS FORBID_FILES)
  if(EXISTS ${OUT}/${name})
    message(FATAL_ERROR "${name} was written although the script was bad")
  endif()
endforeach()
