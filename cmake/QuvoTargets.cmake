# Qt headers every layer uses; each target precompiles them once.
set(QUVO_PCH_CORE <QtCore/QString> <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QList> <QtCore/QHash>
    <QtSql/QSqlQuery> <QtSql/QSqlRecord> <QtSql/QSqlDatabase> <QtSql/QSqlError> <memory> <optional>
    <stdexcept> <vector>)
set(QUVO_PCH_WIDGETS ${QUVO_PCH_CORE} <QtWidgets/QWidget> <QtWidgets/QLayout> <QtWidgets/QLabel>
    <QtWidgets/QLineEdit> <QtWidgets/QPushButton>)

# A layer library: include root is src/. WIDGETS marks a layer that may use Qt Widgets.
function(quvo_library name)
    cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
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
    target_precompile_headers(${name} PRIVATE ${QUVO_PCH_WIDGETS} <gtest/gtest.h>)
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
