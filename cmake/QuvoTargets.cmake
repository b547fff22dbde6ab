# Qt headers every layer uses; each target precompiles them once.
set(QUVO_PCH_CORE <QtCore/QString> <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QList> <QtCore/QHash>
    <QtSql/QSqlQuery> <QtSql/QSqlRecord> <QtSql/QSqlDatabase> <QtSql/QSqlError> <memory> <optional>
    <stdexcept> <vector>)
set(QUVO_PCH_WIDGETS ${QUVO_PCH_CORE} <QtWidgets/QWidget> <QtWidgets/QLayout> <QtWidgets/QLabel>
    <QtWidgets/QLineEdit> <QtWidgets/QPushButton>)

# Batches of QUVO_UNITY_BATCH sources (see QUVO_UNITY in the top CMakeLists.txt).
function(quvo_batches target)
    if(QUVO_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUVO_UNITY_BATCH})
    endif()
endfunction()

# Test code needs line tables for a backtrace, not full debug info, which costs compile and link
# time and buys nothing in a test run.
function(quvo_test_flags target)
    if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
        target_compile_options(${target} PRIVATE -g1)
    endif()
endfunction()

# A layer library: include root is src/. WIDGETS marks a layer that may use Qt Widgets.
function(quvo_library name)
    cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    quvo_batches(${name})
    if(ARG_WIDGETS)
        target_precompile_headers(${name} PRIVATE ${QUVO_PCH_WIDGETS})
    else()
        target_precompile_headers(${name} PRIVATE ${QUVO_PCH_CORE})
    endif()
endfunction()

# One test executable per subsystem, registered with CTest test by test.
function(quvo_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS})
    quvo_batches(${name})
    quvo_test_flags(${name})
    target_precompile_headers(${name} PRIVATE ${QUVO_PCH_WIDGETS} <gtest/gtest.h>)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
