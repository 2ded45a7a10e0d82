# Shared build helpers: every module is a static library named vantor_<module>
# (a shared one in sanitizer builds),
# headers are included as "<module>/<File>.h" from src/.

set(VANTOR_SOURCE_ROOT "${PROJECT_SOURCE_DIR}/src")

# Precompiled Qt headers; each target gets its own copy so that targets with
# different flags never share an incompatible header image. A header image
# holds its build folder's paths, so build folders of several work trees share
# no compiler-cache entries while it is on: VANTOR_PCH=OFF turns it off there.
option(VANTOR_PCH "Precompiled Qt headers for the modules" ON)
function(vantor_use_pch target)
    if(NOT VANTOR_PCH)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE
        <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray>
        <QtCore/QHash> <QtCore/QList> <QtCore/QJsonObject> <QtCore/QJsonArray>
        <QtCore/QJsonValue> <QtCore/QJsonDocument> <QtCore/QDateTime> <QtCore/QUrl>
        <QtCore/QTimer> <QtCore/QLoggingCategory> <optional> <variant> <memory>
        <functional>)
endfunction()

# vantor_add_module(<module> SOURCES ... [DEPENDS ...])
function(vantor_add_module module)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    set(target vantor_${module})
    if(VANTOR_SANITIZE)
        # Sanitized code is several times larger: linked statically into each
        # of the many test programs it would fill the disk. Shared, each
        # module's code is on disk once. Without the <target>_EXPORTS define
        # a module compiles exactly as in a static build (no export macros
        # are used), so the compiler cache serves both.
        add_library(${target} SHARED ${ARG_SOURCES})
        set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    else()
        add_library(${target} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${target} PUBLIC "${VANTOR_SOURCE_ROOT}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    vantor_use_pch(${target})
endfunction()

# vantor_add_test(<name> SOURCES ... LIBS ... [XVFB] [DBUS | DBUS_BARE]
#                 [UNIT_TEST_RUN] [TIMEOUT s])
# Each test runs through tests/isolate, which gives it a private HOME, XDG
# folders and temporary folder, and the offscreen platform unless XVFB is given.
# DBUS gives it a private session bus, DBUS_BARE one on which no service starts
# by itself. UNIT_TEST_RUN sets the unit-test marker (core/AutomatedRun.h), so
# the code under test keeps away from the keyring and the engine.
function(vantor_add_test name)
    cmake_parse_arguments(ARG "XVFB;DBUS;DBUS_BARE;UNIT_TEST_RUN" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    # No precompiled header here: a test is one source file (plus its moc
    # unit), so a header image of its own would cost as much as it saves.
    set(flags)
    if(ARG_XVFB)
        list(APPEND flags --xvfb)
    endif()
    if(ARG_DBUS)
        list(APPEND flags --dbus)
    endif()
    if(ARG_DBUS_BARE)
        list(APPEND flags --dbus-bare)
    endif()
    if(ARG_UNIT_TEST_RUN)
        list(APPEND flags --unit-test-run)
    endif()
    add_test(NAME ${name}
        COMMAND "${PROJECT_SOURCE_DIR}/tests/isolate" ${flags} -- $<TARGET_FILE:${name}>)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    # Sanitized code runs several times slower; a test's own bound would
    # otherwise end it before it finishes (ctest's --timeout does not apply
    # to tests that set one).
    if(VANTOR_SANITIZE)
        math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 5")
    endif()
    # Web views render in software, and under the sanitizers slowly enough
    # that two at once miss their pages' ready deadline: one at a time there.
    if(VANTOR_SANITIZE AND ARG_XVFB)
        set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK vantor_web_views)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "ORLO_STUB_BIN=$<TARGET_FILE:orlo-stub>;MORVANE_STUB_BIN=$<TARGET_FILE:morvane-stub>;VANTOR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
