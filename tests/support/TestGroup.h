// No include guard around the last line: each batch undefines `main`
// after each test file (UNITY_BUILD_CODE_AFTER_INCLUDE), and the next file
// includes this header again to define it anew.
#ifndef VANTOR_TESTS_SUPPORT_TESTGROUP_H
#define VANTOR_TESTS_SUPPORT_TESTGROUP_H

// The tests of one folder link into one program, compiled in batches
// (vantor_add_test in cmake/VantorHelpers.cmake): a few programs instead of
// hundreds, each batch reading the shared headers once. Every test still
// runs alone in its own process, and keeps its own main(): this header, put
// before each test file of a batch, renames that main() and registers it
// under the file's name; TestGroupMain.cpp picks one by its first argument.
//
// Only a call-like use of the name is renamed (`main(`), so another `main`
// stays itself. The renamed function gets internal linkage and a number of
// its own in the batch; the leading `int` of the definition it replaces
// becomes an unused constant.

#include <QtCore/qplugin.h>

namespace vantor::testgroup {

// A static plugin registered once in the program, however many test files
// import it: the data member of one instantiation is initialised once.
template<const QStaticPlugin (*Plugin)()>
struct PluginImport
{
    static inline const bool registered = (qRegisterStaticPluginFunction(Plugin()), true);
};

using Main = int (*)(int, char **);
using MainWithoutArguments = int (*)();

struct Registration
{
    Registration(const char *file, Main main);
    Registration(const char *file, MainWithoutArguments main);
};

} // namespace vantor::testgroup

#define VANTOR_TESTGROUP_JOIN(a, b) a##b
#define VANTOR_TESTGROUP_NAME(prefix, n) VANTOR_TESTGROUP_JOIN(prefix, n)
#define VANTOR_TESTGROUP_MAIN(n, ...)                                                         \
    const VANTOR_TESTGROUP_NAME(vantorTestMainType, n) [[maybe_unused]] = 0;                  \
    static int VANTOR_TESTGROUP_NAME(vantorTestMain, n)(__VA_ARGS__);                         \
    static const ::vantor::testgroup::Registration VANTOR_TESTGROUP_NAME(vantorTestEntry, n)( \
            __FILE__, &VANTOR_TESTGROUP_NAME(vantorTestMain, n));                             \
    static int VANTOR_TESTGROUP_NAME(vantorTestMain, n)(__VA_ARGS__)
// Several test files of a batch import the same plugin, and Qt's macro
// defines a class of the plugin's name each time.
#undef Q_IMPORT_PLUGIN
#define VANTOR_TESTGROUP_IMPORT(n, PLUGIN)                                                \
    extern const QT_PREPEND_NAMESPACE(QStaticPlugin) qt_static_plugin_##PLUGIN();         \
    [[maybe_unused]] static const bool VANTOR_TESTGROUP_NAME(vantorTestPluginImport, n) = \
            ::vantor::testgroup::PluginImport<&qt_static_plugin_##PLUGIN>::registered;
#define Q_IMPORT_PLUGIN(PLUGIN) VANTOR_TESTGROUP_IMPORT(__COUNTER__, PLUGIN)

#endif

#define main(...) VANTOR_TESTGROUP_MAIN(__COUNTER__, __VA_ARGS__)
