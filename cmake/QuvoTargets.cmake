if(QUVO_SANITIZE)
    # Frames kept, so a report names every caller; no undefined behaviour goes on silently.
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Qt headers every layer uses; each target precompiles them once.
set(QUVO_PCH_CORE <QtCore/QString> <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QList> <QtCore/QHash>
    <QtSql/QSqlQuery> <QtSql/QSqlRecord> <QtSql/QSqlDatabase> <QtSql/QSqlError> <memory> <optional>
    <stdexcept> <vector>)
set(QUVO_PCH_WIDGETS ${QUVO_PCH_CORE} <QtWidgets/QWidget> <QtWidgets/QLayout> <QtWidgets/QLabel>
    <QtWidgets/QLineEdit> <QtWidgets/QPushButton>)

# Batches of QUVO_UNITY_SOURCES sources (see QUVO_UNITY in the top CMakeLists.txt). Each batch file
# includes its sources by their path inside the checkout, not an absolute one, so the batch reads
# the same in every clone and another clone's build reuses it from the compiler cache. Made at the
# end of the folder, once every per-file definition is known: the batch defines a file's own
# definitions just before it and drops them just after, so they do not leak into its neighbours.
# A file with options of its own compiles alone.
function(quvo_batches target)
    if(QUVO_UNITY)
        # EVAL so the target's name is taken now, not when the deferred call runs.
        cmake_language(EVAL CODE "cmake_language(DEFER CALL _quvo_make_batches [[${target}]])")
    endif()
endfunction()

function(_quvo_make_batches target)
    get_target_property(sources ${target} SOURCES)
    set(size ${QUVO_UNITY_SOURCES})
    set(batch "")
    # The moc's output joins the first batch instead of parsing the Qt headers once more in a file
    # of its own. Its path has no configuration in it with a single-configuration generator.
    get_target_property(automoc ${target} AUTOMOC)
    get_property(multi GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
    if(automoc AND NOT multi)
        set(mocs ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp)
        set_source_files_properties(${mocs} PROPERTIES HEADER_FILE_ONLY ON)
        string(APPEND batch "#include \"../${target}_autogen/mocs_compilation.cpp\"\n")
    endif()
    set(count 0)
    set(number 0)
    set(files "")
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        get_source_file_property(defines ${source} COMPILE_DEFINITIONS)
        get_source_file_property(options ${source} COMPILE_OPTIONS)
        get_source_file_property(alone ${source} SKIP_UNITY_BUILD_INCLUSION)
        if(options OR alone)
            continue()
        endif()
        get_filename_component(path ${source} ABSOLUTE)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
        set(names "")
        if(NOT defines)
            set(defines "")
        endif()
        foreach(define IN LISTS defines)
            if(define MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.*)$")
                string(APPEND batch "#define ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}\n")
                list(APPEND names ${CMAKE_MATCH_1})
            elseif(define MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
                string(APPEND batch "#define ${define} 1\n")
                list(APPEND names ${define})
            else()
                message(FATAL_ERROR "${source}: a definition a batch cannot hold: ${define}")
            endif()
        endforeach()
        string(APPEND batch "#include \"${relative}\"\n")
        foreach(name IN LISTS names)
            string(APPEND batch "#undef ${name}\n")
        endforeach()
        set_source_files_properties(${source} PROPERTIES HEADER_FILE_ONLY ON)
        math(EXPR count "${count} + 1")
        if(count EQUAL size)
            set(file ${CMAKE_CURRENT_BINARY_DIR}/batches/${target}_${number}.cpp)
            file(CONFIGURE OUTPUT ${file} CONTENT "${batch}")
            list(APPEND files ${file})
            math(EXPR number "${number} + 1")
            set(batch "")
            set(count 0)
        endif()
    endforeach()
    # The moc's output alone makes a batch too.
    if(NOT batch STREQUAL "")
        set(file ${CMAKE_CURRENT_BINARY_DIR}/batches/${target}_${number}.cpp)
        file(CONFIGURE OUTPUT ${file} CONTENT "${batch}")
        list(APPEND files ${file})
    endif()
    target_sources(${target} PRIVATE ${files})
    set_source_files_properties(${files} PROPERTIES SKIP_AUTOGEN ON)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Test code needs line tables for a backtrace, not full debug info, which costs compile and link
# time and buys nothing in a test run; nor optimisation, which costs up to twice a test source's
# compile time, while the code under test stays optimised in its libraries.
function(quvo_test_flags target)
    if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
        target_compile_options(${target} PRIVATE -g1 -O0)
    endif()
endfunction()

# A layer library: include root is src/. WIDGETS marks a layer that may use Qt Widgets.
function(quvo_library name)
    cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    quvo_batches(${name})
    # Line tables give a backtrace its lines; full debug information costs a two-core build minutes
    # of compiling and linking.
    if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
        target_compile_options(${name} PRIVATE -g1)
    endif()
    if(ARG_WIDGETS)
        target_precompile_headers(${name} PRIVATE ${QUVO_PCH_WIDGETS})
    else()
        target_precompile_headers(${name} PRIVATE ${QUVO_PCH_CORE})
    endif()
endfunction()

# One test executable per subsystem, registered with CTest suite by suite (QuvoAddTests.cmake).
function(quvo_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS})
    quvo_batches(${name})
    quvo_test_flags(${name})
    target_precompile_headers(${name} PRIVATE ${QUVO_PCH_WIDGETS} <gtest/gtest.h>)
    set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake)
    # The sanitizers' build takes about three times as long: its limits are four times as long.
    set(factor 1)
    if(QUVO_SANITIZE)
        set(factor 4)
    endif()
    add_custom_command(TARGET ${name} POST_BUILD
        BYPRODUCTS ${tests_file}
        COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}>
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D CTEST_FILE=${tests_file}
            -D TEST_DISCOVERY_TIMEOUT=60 -D TEST_LIMITS=${PROJECT_SOURCE_DIR}/tests/LimitesDeTiempo.cmake
            -D TEST_LIMIT_FACTOR=${factor}
            -P ${PROJECT_SOURCE_DIR}/cmake/QuvoAddTests.cmake
        VERBATIM)
    # The entries are written after a link: a change to how they are written, or to their time
    # limits, links again.
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/QuvoAddTests.cmake
        ${PROJECT_SOURCE_DIR}/tests/LimitesDeTiempo.cmake)
    # Until the executable is built, an entry that says so.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake
        "if(EXISTS \"${tests_file}\")\n  include(\"${tests_file}\")\nelse()\n"
        "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
endfunction()

# Gives one test source NAME="<path>", the path relative to the build folder, so the object reads
# the same in every clone and another clone's build takes it from the compiler cache. The test
# turns it back with prueba::rutaDeCompilacion().
function(quvo_test_path source name path)
    get_filename_component(path ${path} ABSOLUTE)
    file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${path})
    set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS ${name}="${relative}")
endfunction()

# moc reads every header a header includes, the C++ library's among them, though no class of ours
# takes a signal, property or enum from it: 2.2 s of CPU per header with the compiler's own folders,
# 0.8 s without, the same output. AUTOMOC runs moc through a script that drops those folders.
get_target_property(QUVO_MOC_REAL Qt6::moc IMPORTED_LOCATION)
set(QUVO_MOC_OMITIDAS "")
foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    string(APPEND QUVO_MOC_OMITIDAS " \"-I${dir}\"")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/moc/quvo-moc @ONLY CONTENT [[#!/bin/bash
# Generated by cmake/QuvoTargets.cmake: moc without the compiler's own include folders.
omitidas=(@QUVO_MOC_OMITIDAS@)
args=()
for a in "$@"; do
    for o in "${omitidas[@]}"; do
        [ "$a" = "$o" ] && continue 2
    done
    args+=("$a")
done
exec "@QUVO_MOC_REAL@" "${args[@]}"
]])
file(CHMOD ${CMAKE_BINARY_DIR}/moc/quvo-moc PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(_quvo_moc_sin_sistema dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/moc/quvo-moc)
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        _quvo_moc_sin_sistema(${sub})
    endforeach()
endfunction()
# At the end of the top folder, once every target exists.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _quvo_moc_sin_sistema ${PROJECT_SOURCE_DIR})
