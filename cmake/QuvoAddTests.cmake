# Run after a test executable is linked: lists its tests and writes the CTest entries, one per
# suite and engine ("Motores/Suite/SQLite"), each running its tests in one process. A process per
# test spent a quarter of a second of CPU loading the libraries and starting Qt before any test
# code, more than most tests take. `ctest -R` matches the suites; a failure's output names its test.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
    OUTPUT_VARIABLE output
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${output}")
endif()

# Square brackets and semicolons would break the lists below; no test name of ours has them.
if(output MATCHES "[][;]")
    message(FATAL_ERROR "${TEST_EXECUTABLE}: a test name holds [, ] or ;")
endif()
string(REPLACE "\n" ";" lines "${output}")

set(groups "")
set(suite "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
        set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ]+)")
        set(test "${CMAKE_MATCH_1}")
        # A value-parameterised test ends in its parameter's name ("Name/SQLite"): the engines
        # of one suite run as entries of their own, side by side.
        set(group "${suite}")
        set(pattern "${suite}.*")
        if(test MATCHES "/([^/]+)$")
            string(APPEND group "/${CMAKE_MATCH_1}")
            string(APPEND pattern "/${CMAKE_MATCH_1}")
        endif()
        string(MAKE_C_IDENTIFIER "${group}" key)
        if(NOT DEFINED count_${key})
            list(APPEND groups "${group}")
            set(count_${key} 0)
            set(pattern_${key} "${pattern}")
        endif()
        math(EXPR count_${key} "${count_${key}} + 1")
    endif()
endforeach()

set(script "")
foreach(group IN LISTS groups)
    string(MAKE_C_IDENTIFIER "${group}" key)
    set(n ${count_${key}})
    # Room for each of its tests; COST starts the longer entries first, so none is left alone at
    # the end of a run.
    math(EXPR timeout "${TEST_TIMEOUT} * ${n}")
    if(timeout GREATER 3600)
        set(timeout 3600)
    endif()
    string(APPEND script
        "add_test([==[${group}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${pattern_${key}}]==])\n"
        "set_tests_properties([==[${group}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
        " SKIP_RETURN_CODE 77 TIMEOUT ${timeout} COST ${n} ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
