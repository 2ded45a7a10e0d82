# Shared build helpers: every module is a library named vantor_<module>
# (static, or shared in the checking and sanitizer builds), headers are
# included as "<module>/<File>.h" from src/.

set(VANTOR_SOURCE_ROOT "${PROJECT_SOURCE_DIR}/src")

# Linked statically, each of the few hundred test programs carries a copy of
# every module it uses: tens of megabytes a program, gigabytes a build folder,
# and most of the checking build's link time. Shared, each module's code is on
# disk once and a test links in a fraction of a second. The application build
# stays static: one executable, with only the few modules it opens when a
# feature first needs them (platform/OnDemandLibrary.h) installed beside it.
set(vantor_shared_default OFF)
if(VANTOR_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Check")
    set(vantor_shared_default ON)
endif()
option(VANTOR_SHARED_LIBS "Build the module libraries as shared libraries" ${vantor_shared_default})
if(VANTOR_SHARED_LIBS)
    set(VANTOR_LIBRARY_TYPE SHARED)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
    set(VANTOR_LIBRARY_TYPE STATIC)
endif()

# Precompiled Qt headers; each module gets its own copy so that modules with
# different flags never share an incompatible header image. Objects compiled
# against an image come from the compiler cache in another clone's build too:
# cmake/cached-compile hashes a digest of the image's inputs, not the image.
option(VANTOR_PCH "Precompiled Qt headers for the modules and the tests" ON)
# A module's sources compile in batches (one translation unit includes several
# of them): each batch parses the Qt, QCoro and module headers once instead of
# once a file, which more than halves the module libraries' compile time. A
# source that cannot share a batch says so with SKIP_UNITY_BUILD_INCLUSION.
option(VANTOR_UNITY "Compile each module's sources in batches" ON)
set(VANTOR_UNITY_BATCH 8 CACHE STRING "Sources in one batch of a module's unity build")

set(VANTOR_PCH_HEADERS
    <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray>
    <QtCore/QHash> <QtCore/QList> <QtCore/QJsonObject> <QtCore/QJsonArray>
    <QtCore/QJsonValue> <QtCore/QJsonDocument> <QtCore/QDateTime> <QtCore/QUrl>
    <QtCore/QTimer> <QtCore/QLoggingCategory> <optional> <variant> <memory>
    <functional>)

# vantor_compile_in_batches(<target>): the unity build of a target's sources.
function(vantor_compile_in_batches target)
    if(VANTOR_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON
            UNITY_BUILD_BATCH_SIZE ${VANTOR_UNITY_BATCH})
        # Included into a batch, a source counts as a header to GCC, which then
        # warns about every coroutine frame that holds a file-local type.
        target_compile_options(${target} PRIVATE
            $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
endfunction()

# vantor_compile_alone(<source>...): sources of the current folder that keep
# out of the batches, since names of their own file-local helpers would meet
# another source's in one translation unit.
function(vantor_compile_alone)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# vantor_compile_module(<target>): how a module library's own sources compile.
function(vantor_compile_module target)
    if(VANTOR_PCH)
        target_precompile_headers(${target} PRIVATE ${VANTOR_PCH_HEADERS})
    endif()
    vantor_compile_in_batches(${target})
endfunction()

# vantor_library_defines(<target>): without the <target>_EXPORTS define a
# shared module compiles exactly as a static one (no export macros are used).
function(vantor_library_defines target)
    if(VANTOR_SHARED_LIBS)
        set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    endif()
endfunction()

# vantor_qml_plugin(<plugin> <class>): the plugin of a QML module, always a
# static one that the executable and the tests import by class name
# (Q_IMPORT_QML_PLUGIN). A shared backing library would otherwise make it a
# loadable module that nothing can link, so in a shared build it is made
# here, before qt_add_qml_module, which then takes it as its PLUGIN_TARGET.
function(vantor_qml_plugin plugin class)
    if(VANTOR_SHARED_LIBS)
        qt_add_plugin(${plugin} STATIC CLASS_NAME ${class} PLUGIN_TYPE qml_plugin)
    endif()
endfunction()

# vantor_add_module(<module> SOURCES ... [DEPENDS ...])
function(vantor_add_module module)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    set(target vantor_${module})
    add_library(${target} ${VANTOR_LIBRARY_TYPE} ${ARG_SOURCES})
    vantor_library_defines(${target})
    target_include_directories(${target} PUBLIC "${VANTOR_SOURCE_ROOT}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
    vantor_compile_module(${target})
endfunction()

# The application's own modules (libraries it opens when a feature first
# needs them, platform/OnDemandLibrary.h): built into one folder of the build
# tree, installed into the library folder's vantor-dadeziz folder.
include(GNUInstallDirs)
set(VANTOR_MODULE_BUILD_DIR "${CMAKE_BINARY_DIR}/modules")
set(VANTOR_MODULE_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/vantor-dadeziz")
# The PDF pages' module (src/platform/pdfpages).
set(VANTOR_PDF_PAGES_NAME vantor-pdf-pages)
# The web engine's module (src/platform/webengine).
set(VANTOR_WEB_ENGINE_NAME vantor-web-engine)

# vantor_module_paths(<target>): where <target>'s code finds those modules,
# and their files' names.
function(vantor_module_paths target)
    file(RELATIVE_PATH from_program "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}"
         "${CMAKE_INSTALL_PREFIX}/${VANTOR_MODULE_INSTALL_DIR}")
    target_compile_definitions(${target} PRIVATE
        VANTOR_BUILD_TREE="${CMAKE_BINARY_DIR}"
        VANTOR_BUILD_MODULE_DIR="${VANTOR_MODULE_BUILD_DIR}"
        VANTOR_MODULE_DIR_FROM_PROGRAM="${from_program}"
        VANTOR_PDF_PAGES_FILE="${CMAKE_SHARED_MODULE_PREFIX}${VANTOR_PDF_PAGES_NAME}${CMAKE_SHARED_MODULE_SUFFIX}"
        VANTOR_WEB_ENGINE_FILE="${CMAKE_SHARED_MODULE_PREFIX}${VANTOR_WEB_ENGINE_NAME}${CMAKE_SHARED_MODULE_SUFFIX}")
endfunction()

# vantor_on_demand_library(<target> <prefix> <define>): a pkg-config package
# (found with pkg_check_modules(<prefix> ...)) that <target> opens when first
# needed (platform/OnDemandLibrary.h) instead of linking it: its headers, and
# <define> as the soname of its library, read from the library itself so that
# the code opens the very version it was compiled against.
function(vantor_on_demand_library target prefix define)
    list(GET ${prefix}_LINK_LIBRARIES 0 library)
    get_filename_component(library "${library}" REALPATH)
    execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${library}" OUTPUT_VARIABLE headers
                    RESULT_VARIABLE failed ERROR_QUIET)
    string(REGEX MATCH "SONAME +([^ \n]+)" found "${headers}")
    if(failed OR NOT CMAKE_MATCH_1)
        message(FATAL_ERROR "no soname in ${library}")
    endif()
    target_include_directories(${target} SYSTEM PRIVATE ${${prefix}_INCLUDE_DIRS})
    target_compile_options(${target} PRIVATE ${${prefix}_CFLAGS_OTHER})
    target_compile_definitions(${target} PRIVATE ${define}="${CMAKE_MATCH_1}")
endfunction()

# vantor_add_test(<name> SOURCES ... LIBS ... [XVFB | XVFB_WM] [DBUS | DBUS_BARE]
#                 [UNIT_TEST_RUN] [NO_AUTOMATION] [STANDALONE] [TIMEOUT s] [COST s])
# Each test runs through tests/isolate, which gives it a private HOME, XDG
# folders and temporary folder, and the offscreen platform unless XVFB is given
# (XVFB_WM: an X server with a window manager running; XVFB_TWO_SCREENS: the
# same with two screens).
# DBUS gives it a private session bus, DBUS_BARE one on which no service starts
# by itself. UNIT_TEST_RUN sets the unit-test marker (core/AutomatedRun.h), so
# the code under test keeps away from the keyring and the engine.
# The tests of one folder link into a few programs instead of one each (see
# tests/support/TestGroup.h): a program per folder and header image, its test
# sources compiled in batches. Each test stays its own CTest test, started
# alone in its own process; a program's first argument picks it. A test whose
# folder gives it flags or definitions of its own says STANDALONE and keeps a
# program of its own. Every grouped test also has a target of its name, so
# `--target tst_foo` and `add_dependencies(tst_foo ...)` work as before.
# COST is about how many seconds the test takes on two busy cores: a parallel
# run starts the costliest tests first, so that a long one does not start
# late and keep the run going on its own. Once CTest has timed a run in the
# build folder it goes by its own timings instead.
# A test declared in parts (vantor_test_part) runs as those parts instead.
option(VANTOR_TEST_GROUPS "Link a folder's tests into a few programs" ON)
set(VANTOR_TEST_BATCH 6 CACHE STRING "Test sources in one batch of a test program")

# vantor_test_header_image(<variant-out> <libs...>): which of the shared header
# images (tests/CMakeLists.txt) a test with these libraries uses. Tests of the
# app, the chat and the island get one with the chat model's headers; Qt
# Widgets' test helpers test QT_WIDGETS_LIB, so tests linking Widgets get one
# made with it.
function(vantor_test_header_image out)
    set(libs " ${ARGN} ")
    string(REPLACE ";" " " libs "${libs}")
    if(libs MATCHES " vantor_app ")
        set(${out} app PARENT_SCOPE)
    elseif(libs MATCHES " Qt6::Widgets ")
        set(${out} widgets PARENT_SCOPE)
    elseif(libs MATCHES " vantor_(chat|island) ")
        set(${out} chat PARENT_SCOPE)
    else()
        set(${out} plain PARENT_SCOPE)
    endif()
endfunction()

function(vantor_use_test_header_image target variant)
    if(NOT VANTOR_PCH)
        return()
    endif()
    if(variant STREQUAL "plain")
        target_precompile_headers(${target} REUSE_FROM vantor_testpch)
    else()
        target_precompile_headers(${target} REUSE_FROM vantor_testpch_${variant})
    endif()
    # The moc unit is empty where the test includes its own .moc file, and
    # loading the header image alone costs seconds.
    set_source_files_properties(
        "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Called once a folder's CMakeLists.txt is read: the program of one group.
function(vantor_finish_test_group group variant)
    get_property(sources DIRECTORY PROPERTY VANTOR_TEST_GROUP_SOURCES_${group})
    get_property(libs DIRECTORY PROPERTY VANTOR_TEST_GROUP_LIBS_${group})
    list(REMOVE_DUPLICATES sources)
    list(REMOVE_DUPLICATES libs)
    # Batches of files that define no file-level name in common
    # (cmake/test-batches), planned again whenever a test file changes. A
    # batch includes its files in the program's order of sources.
    execute_process(
        COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/cmake/test-batches"
            ${VANTOR_TEST_BATCH} "${PROJECT_SOURCE_DIR}/tests" ${sources}
        OUTPUT_VARIABLE plan RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cmake/test-batches failed for ${group}")
    endif()
    string(REPLACE "\n" ";" plan "${plan}")
    set(ordered)
    foreach(line IN LISTS plan)
        if(line MATCHES "^([0-9]+) (.+)$")
            set_source_files_properties("${CMAKE_MATCH_2}" PROPERTIES
                UNITY_GROUP "${group}_${CMAKE_MATCH_1}")
            list(APPEND ordered "${CMAKE_MATCH_2}")
        endif()
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${sources} "${PROJECT_SOURCE_DIR}/cmake/test-batches")
    set(entry "${PROJECT_SOURCE_DIR}/tests/support/TestGroupMain.cpp")
    add_executable(${group} ${ordered} "${entry}")
    target_link_libraries(${group} PRIVATE Qt6::Test ${libs})
    target_include_directories(${group} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    vantor_use_test_header_image(${group} ${variant})
    set_source_files_properties("${entry}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON
        SKIP_PRECOMPILE_HEADERS ON)
    set_target_properties(${group} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP
        UNITY_BUILD_CODE_BEFORE_INCLUDE "#include \"support/TestGroup.h\""
        UNITY_BUILD_CODE_AFTER_INCLUDE "#undef main")
    target_compile_options(${group} PRIVATE
        $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# vantor_test_part(<name> <part> [COST s] FUNCTIONS <function>...), before
# vantor_add_test(<name> ...): a long test runs as several CTest tests, each
# <name>_<part> starting it with only its part's test functions, so that a
# parallel run shares it out instead of waiting for it at the end. The parts
# are labelled <name> (`ctest -L '^<name>$'` runs them all), and the test
# <name>_parts (tests/check-test-parts) fails while a function of the test
# is in no part or in two. COST as for vantor_add_test, for the part.
function(vantor_test_part name part)
    cmake_parse_arguments(ARG "" "COST" "FUNCTIONS" ${ARGN})
    if(NOT ARG_FUNCTIONS OR ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "vantor_test_part(${name} ${part}): FUNCTIONS expected, "
                "got ${ARGN}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY VANTOR_TEST_PARTS_${name} ${part})
    set_property(DIRECTORY PROPERTY VANTOR_TEST_PART_FUNCTIONS_${name}_${part} ${ARG_FUNCTIONS})
    set_property(DIRECTORY PROPERTY VANTOR_TEST_PART_COST_${name}_${part} "${ARG_COST}")
endfunction()

function(vantor_add_test name)
    cmake_parse_arguments(ARG "XVFB;XVFB_WM;XVFB_TWO_SCREENS;DBUS;DBUS_BARE;UNIT_TEST_RUN;NO_AUTOMATION;STANDALONE" "TIMEOUT;COST" "SOURCES;LIBS" ${ARGN})
    vantor_test_header_image(variant ${ARG_LIBS})
    if(VANTOR_TEST_GROUPS AND NOT ARG_STANDALONE)
        get_filename_component(area "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
        set(group "tests_${area}_${variant}")
        get_property(known DIRECTORY PROPERTY VANTOR_TEST_GROUPS_HERE)
        if(NOT group IN_LIST known)
            set_property(DIRECTORY APPEND PROPERTY VANTOR_TEST_GROUPS_HERE ${group})
            # A deferred call reads its arguments when it runs: put the values in.
            cmake_language(EVAL CODE
                "cmake_language(DEFER CALL vantor_finish_test_group [[${group}]] [[${variant}]])")
        endif()
        set(sources)
        foreach(source IN LISTS ARG_SOURCES)
            get_filename_component(source "${source}" ABSOLUTE)
            list(APPEND sources "${source}")
        endforeach()
        set_property(DIRECTORY APPEND PROPERTY VANTOR_TEST_GROUP_SOURCES_${group} ${sources})
        set_property(DIRECTORY APPEND PROPERTY VANTOR_TEST_GROUP_LIBS_${group} ${ARG_LIBS})
        add_custom_target(${name})
        add_dependencies(${name} ${group})
        set(program $<TARGET_FILE:${group}> ${name})
        # build/tests/<area>/<name> still starts the test by hand.
        file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${name}"
            CONTENT "#!/bin/sh\nexec \"$<TARGET_FILE:${group}>\" ${name} \"$@\"\n"
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                WORLD_READ WORLD_EXECUTE)
    else()
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
        target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
        # A test is one source file, so a header image of its own would cost
        # as much as it saves: every test reuses one of four built once.
        vantor_use_test_header_image(${name} ${variant})
        set(program $<TARGET_FILE:${name}>)
    endif()
    set(flags)
    if(ARG_XVFB)
        list(APPEND flags --xvfb)
    endif()
    if(ARG_XVFB_WM)
        list(APPEND flags --xvfb-wm)
    endif()
    if(ARG_XVFB_TWO_SCREENS)
        list(APPEND flags --xvfb-two-screens)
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
    if(ARG_NO_AUTOMATION)
        list(APPEND flags --no-automation)
    endif()
    set(isolate "${PROJECT_SOURCE_DIR}/tests/isolate" ${flags} --)
    get_property(parts DIRECTORY PROPERTY VANTOR_TEST_PARTS_${name})
    if(parts)
        set(tests)
        set(covered)
        foreach(part IN LISTS parts)
            get_property(functions DIRECTORY PROPERTY VANTOR_TEST_PART_FUNCTIONS_${name}_${part})
            get_property(cost DIRECTORY PROPERTY VANTOR_TEST_PART_COST_${name}_${part})
            add_test(NAME ${name}_${part} COMMAND ${isolate} ${program} ${functions})
            if(cost)
                set_tests_properties(${name}_${part} PROPERTIES COST ${cost})
            endif()
            list(APPEND tests ${name}_${part})
            list(APPEND covered "${part}:" ${functions})
        endforeach()
        add_test(NAME ${name}_parts COMMAND ${isolate} /usr/bin/python3
            "${PROJECT_SOURCE_DIR}/tests/check-test-parts" ${covered} -- ${program})
        list(APPEND tests ${name}_parts)
        set_tests_properties(${tests} PROPERTIES LABELS ${name})
    else()
        add_test(NAME ${name} COMMAND ${isolate} ${program})
        set(tests ${name})
        if(ARG_COST)
            set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
        endif()
    endif()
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
        set_property(TEST ${tests} APPEND PROPERTY RESOURCE_LOCK vantor_web_views)
    endif()
    # The stand-in engine reports a current engine's capabilities; tests get
    # the few their cases were written against and switch on what they
    # exercise themselves.
    set_tests_properties(${tests} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "ORLO_STUB_BIN=$<TARGET_FILE:orlo-stub>;MORVANE_STUB_BIN=$<TARGET_FILE:morvane-stub>;VANTOR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;ORLO_STUB_CAPABILITIES=agent_default_cwd_v1,project_entity_v1,schedule_session_filter_v1")
endfunction()
