#pragma once

// Shared libraries that only a few features use, opened when one of them is
// first needed rather than linked into the application. Every linked library
// is loaded and relocated, with every library it pulls in, before main: each
// of them makes every start of the window slower, used or not.
//
// A user lists the functions it calls in an X-macro and keeps them in a table
// of its own:
//
//   #define VANTOR_QRENCODE_FUNCTIONS(F) F(QRcode_encodeData) F(QRcode_free)
//   struct QrencodeFunctions {
//       VANTOR_QRENCODE_FUNCTIONS(VANTOR_ON_DEMAND_MEMBER)
//   };
//   const platform::OnDemandLibrary<QrencodeFunctions> &qrencode() {
//       static const platform::OnDemandLibrary<QrencodeFunctions> once(
//               "libqrencode.so.4", [](platform::SymbolFinder &find, QrencodeFunctions &f) {
//                   VANTOR_QRENCODE_FUNCTIONS(VANTOR_ON_DEMAND_FIND)
//               });
//       return once;
//   }

#include <QByteArray>
#include <QString>

#include <utility>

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
// when the program runs from its build tree (the tests, scripts/run).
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
