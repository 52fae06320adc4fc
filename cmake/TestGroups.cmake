# Turns one test program's GoogleTest cases into CTest tests of a few cases each: every suite is a
# test of its own, a long suite (a case for each shipped level) is cut into parts of at most
# GROUP cases. A sanitized test program takes most of a second to start and load what it shares
# between cases, often longer than the case itself: started once per case, that was most of
# `make test`. Run after each link, as cmake -P, with
#   -DBINARY=program -DOUT=file.cmake -DDIR=working folder -DGROUP=cases -DTIMEOUT=seconds
# The written file is read by CTest (TEST_INCLUDE_FILES). A failure names its case in the output;
# to run one case alone: program --gtest_filter=Suite.Case. A skipped case (GTEST_SKIP) shows in
# the output too, and its group passes: CTest cannot tell "all skipped" from "all failed" by the
# output alone, and a failure must never read as a skip.
execute_process(COMMAND "${BINARY}" --gtest_list_tests
  WORKING_DIRECTORY "${DIR}" OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BINARY} --gtest_list_tests failed (${status}):\n${listing}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  # "Suite.  # TypeParam = ..." or "  Case  # GetParam() = ...": the comments are dropped.
  string(REGEX REPLACE " +#.*$" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" key)
    list(APPEND suites "${suite}")
    set(cases_${key})
  elseif(line MATCHES "^  ([^ ]+)$")
    list(APPEND cases_${key} "${CMAKE_MATCH_1}")
  endif()
endforeach()

get_filename_component(program "${BINARY}" NAME)
set(script "# Written by cmake/TestGroups.cmake from ${program} --gtest_list_tests.\n")
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  list(LENGTH cases_${key} count)
  if(count EQUAL 0)
    continue()
  endif()
  math(EXPR parts "(${count} + ${GROUP} - 1) / ${GROUP}")
  set(names)
  set(filters)
  if(parts EQUAL 1)
    list(APPEND names "${suite}")
    list(APPEND filters "${suite}.*")
  else()
    # Parts of nearly equal size, in the suite's own order.
    math(EXPR last "${parts} - 1")
    foreach(part RANGE ${last})
      math(EXPR first "${part} * ${count} / ${parts}")
      math(EXPR end "(${part} + 1) * ${count} / ${parts} - 1")
      set(filter)
      foreach(i RANGE ${first} ${end})
        list(GET cases_${key} ${i} case)
        list(APPEND filter "${suite}.${case}")
      endforeach()
      string(REPLACE ";" ":" filter "${filter}")
      math(EXPR shown "${part} + 1")
      list(APPEND names "${suite} (${shown} of ${parts})")
      list(APPEND filters "${filter}")
    endforeach()
  endif()
  foreach(name filter IN ZIP_LISTS names filters)
    string(APPEND script
      "add_test([==[${name}]==] [==[${BINARY}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${DIR}]==] "
      "TIMEOUT ${TIMEOUT})\n")
  endforeach()
endforeach()
file(WRITE "${OUT}" "${script}")
