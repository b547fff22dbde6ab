# Run after a test executable is linked: lists its tests and writes the CTest entries, each running
# neighbouring suites of one engine in one process ("Motores/Retiros+Cancelaciones/SQLite"), at
# least a dozen tests where the executable has them. A process spends a quarter of a second of CPU
# loading the libraries and starting Qt before any test code, more than most tests take.
# `ctest -R` matches the suites; a failure's output names its test.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
    OUTPUT_VARIABLE output
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${output}")
endif()

include("${TEST_LIMITS}")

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

# Suites join the open entry of their engine until it holds this many tests.
set(tests_per_entry 12)
set(entries "")
foreach(group IN LISTS groups)
    string(MAKE_C_IDENTIFIER "${group}" key)
    set(engine "")
    set(suite "${group}")
    # Each MATCHES sets CMAKE_MATCH_<n> afresh: the pattern is checked before the group is split.
    if(pattern_${key} MATCHES "/[^/*]+$" AND group MATCHES "^(.*)/([^/]+)$")
        set(suite "${CMAKE_MATCH_1}")
        set(engine "${CMAKE_MATCH_2}")
    endif()
    string(MAKE_C_IDENTIFIER "e_${engine}" open)
    if(NOT DEFINED ${open})
        set(${open} "entry_${engine}_0")
        set(n_${open} 0)
    endif()
    set(entry "${${open}}")
    if(NOT DEFINED tests_${entry})
        list(APPEND entries "${entry}")
        set(tests_${entry} 0)
        set(suites_${entry} "")
        set(filter_${entry} "")
        set(engine_${entry} "${engine}")
    endif()
    # Suites after the first of an entry are named without the prefix they share with it.
    set(name "${suite}")
    if(suites_${entry} MATCHES "^([^+]*/)")
        set(prefix "${CMAKE_MATCH_1}")
        string(LENGTH "${prefix}" length)
        string(SUBSTRING "${suite}" 0 ${length} start)
        if(start STREQUAL prefix)
            string(SUBSTRING "${suite}" ${length} -1 name)
        endif()
    endif()
    if(suites_${entry} STREQUAL "")
        set(suites_${entry} "${suite}")
        set(filter_${entry} "${pattern_${key}}")
    else()
        string(APPEND suites_${entry} "+${name}")
        string(APPEND filter_${entry} ":${pattern_${key}}")
    endif()
    math(EXPR tests_${entry} "${tests_${entry}} + ${count_${key}}")
    if(tests_${entry} GREATER_EQUAL tests_per_entry)
        math(EXPR n_${open} "${n_${open}} + 1")
        set(${open} "entry_${engine}_${n_${open}}")
    endif()
endforeach()

set(script "")
foreach(entry IN LISTS entries)
    set(name "${suites_${entry}}")
    if(NOT engine_${entry} STREQUAL "")
        string(APPEND name "/${engine_${entry}}")
    endif()
    set(n ${tests_${entry}})
    # A hang fails with the entry's name instead of stalling the run: the limit is the entry's
    # start plus room for each test, and what its slow suites need besides (LimitesDeTiempo.cmake);
    # COST starts the longer entries first, so none is left alone at the end of a run.
    math(EXPR timeout "${limite_entrada} + ${limite_prueba} * ${n}")
    string(REPLACE "+" ";" nombres "${suites_${entry}}")
    foreach(s IN LISTS nombres)
        # The first suite of an entry carries the instantiation's prefix ("Motores/").
        string(REGEX REPLACE "^.*/" "" s "${s}")
        if(DEFINED limite_${engine_${entry}}_${s})
            math(EXPR timeout "${timeout} + ${limite_${engine_${entry}}_${s}}")
        elseif(DEFINED limite_${s})
            math(EXPR timeout "${timeout} + ${limite_${s}}")
        endif()
    endforeach()
    math(EXPR timeout "${timeout} * ${TEST_LIMIT_FACTOR}")
    string(APPEND script
        "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter_${entry}}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
        " SKIP_RETURN_CODE 77 TIMEOUT ${timeout} COST ${n} ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
