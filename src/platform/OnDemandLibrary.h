#pragma once

// Shared libraries that only a few features use, opened when one of them is
// first needed rather than linked into the application. Every linked library
// is loaded and relocated, with every library it pulls in, before main: each
// of them makes every start of the window slower, used or not.
//
// A user lists the functions it calls in an X-macro and declares their
// table and its library with VANTOR_ON_DEMAND_LIBRARY:
//
//   #define VANTOR_QRENCODE_FUNCTIONS(F) F(QRcode_encodeData) F(QRcode_free)
//   VANTOR_ON_DEMAND_LIBRARY(QrencodeFunctions, qrencodeLibrary, "libqrencode.so.4",
//                            VANTOR_QRENCODE_FUNCTIONS)
//   ... if (const QrencodeFunctions *f = qrencodeLibrary().functions()) f->QRcode_free(code);

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vantor::platform {

// Looks functions up in one opened library; the first one missing is kept
// as the error, and every later lookup is skipped.
class SymbolFinder
{
public:
    SymbolFinder(void *handle, const char *soname, QString &error);

    template<typename Function>
    void operator()(const char *name, Function &slot)
    {
        slot = reinterpret_cast<Function>(find(name));
    }

    bool complete() const { return m_complete; }

private:
    void *find(const char *name);

    void *m_handle;
    const char *m_soname;
    QString &m_error;
    bool m_complete = true;
};

// The file of one of the application's own modules, `fileName`: in the
// module folder beside the installed program, or the build's module folder
// when the program runs from its build tree (the tests, scripts/run). Empty
// before the application object exists.
QByteArray ownModuleFile(const QString &fileName);

// Opens `soname` for good (its functions stay in use until the process
// ends); null with the loader's reason in `error` when it cannot be opened.
void *openLibraryForGood(const char *soname, QString &error);

// One library's function table, filled on construction: usable when
// `functions()` is not null, otherwise `error()` says why. Make it a
// function's static, so that it is filled once, on first use, from whichever
// thread comes first.
template<typename Table>
class OnDemandLibrary
{
public:
    template<typename Fill>
    OnDemandLibrary(const char *soname, Fill fill)
    {
        void *handle = openLibraryForGood(soname, m_error);
        if (!handle)
            return;
        SymbolFinder find(handle, soname, m_error);
        fill(find, m_table);
        m_complete = find.complete();
    }

    const Table *functions() const { return m_complete ? &m_table : nullptr; }
    // The table of a library known to be usable: only where `functions()`
    // answered.
    const Table &opened() const
    {
        Q_ASSERT(m_complete);
        return m_table;
    }
    const QString &error() const { return m_error; }

private:
    Table m_table {};
    bool m_complete = false;
    QString m_error;
};

} // namespace vantor::platform

// A table's member for one function, typed as the library's header declares it.
#define VANTOR_ON_DEMAND_MEMBER(name) decltype(&::name) name = nullptr;
// The lookup of one function into the table `f` with the finder `find`.
#define VANTOR_ON_DEMAND_FIND(name) find(#name, f.name);

// Declares `Table`, with one member for each function that the X-macro
// `FUNCTIONS` lists, and `accessor()`, the library `soname` with those
// functions, opened on the first call.
#define VANTOR_ON_DEMAND_LIBRARY(Table, accessor, soname, FUNCTIONS)           \
    struct Table                                                               \
    {                                                                          \
        FUNCTIONS(VANTOR_ON_DEMAND_MEMBER)                                     \
    };                                                                         \
    const ::vantor::platform::OnDemandLibrary<Table> &accessor()               \
    {                                                                          \
        static const ::vantor::platform::OnDemandLibrary<Table> library(       \
                soname, [](::vantor::platform::SymbolFinder &find, Table &f) { \
                    FUNCTIONS(VANTOR_ON_DEMAND_FIND)                           \
                });                                                            \
        return library;                                                        \
    }
