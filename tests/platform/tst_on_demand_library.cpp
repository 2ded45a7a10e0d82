// Libraries opened when first needed: a table whose functions all exist is
// usable, one with a missing library or function is not, and says why.

#include "platform/OnDemandLibrary.h"

#include <QTest>

using vantor::platform::OnDemandLibrary;
using vantor::platform::SymbolFinder;

namespace {

using MathFunction = double (*)(double);

// The table the callbacks below fill, one pointer for each function looked up.
struct MathFunctions
{
    MathFunction cos = nullptr;
    MathFunction sqrt = nullptr;
};

} // namespace

class TestOnDemandLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensALibraryAndFindsItsFunctions()
    {
        // The callback names each function and the pointer that receives it. The finder is handed
        // in, so the callback never deals with the library itself.
        const OnDemandLibrary<MathFunctions> math("libm.so.6",
                                                  [](SymbolFinder &find, MathFunctions &f) {
                                                      find("cos", f.cos);
                                                      find("sqrt", f.sqrt);
                                                  });
        // A failed QVERIFY returns from the test, so the calls below never go through a null
        // table.
        QVERIFY(math.functions());
        QVERIFY(math.error().isEmpty());
        // The results tell the two pointers apart: had they been swapped, the first call would
        // give cos(16), about -0.96, instead of 4.
        QCOMPARE(math.functions()->sqrt(16.0), 4.0);
        QCOMPARE(math.functions()->cos(0.0), 1.0);
    }

    void aMissingFunctionOrLibraryLeavesNoTable()
    {
        // cos is found and only the second name is missing: one gap is enough to withhold the
        // whole table.
        const OnDemandLibrary<MathFunctions> noFunction("libm.so.6",
                                                        [](SymbolFinder &find, MathFunctions &f) {
                                                            find("cos", f.cos);
                                                            find("vantor_no_such_function", f.sqrt);
                                                        });
        QVERIFY(!noFunction.functions());
        QCOMPARE(noFunction.error(), QStringLiteral("libm.so.6 has no vantor_no_such_function"));

        // Set by the callbacks of both cases below, which must not run when no library was opened.
        bool filled = false;
        const OnDemandLibrary<MathFunctions> noLibrary(
                "libvantor-no-such-library.so.1",
                [&filled](SymbolFinder &, MathFunctions &) { filled = true; });
        QVERIFY(!noLibrary.functions());
        QVERIFY(!filled);
        // Only the library's name is required in the message; the rest of its wording is left
        // open.
        QVERIFY2(noLibrary.error().contains(u"libvantor-no-such-library.so.1"),
                 qPrintable(noLibrary.error()));

        // No name (a module asked for before the application object): never
        // the loader's lookup of an empty or relative name.
        const OnDemandLibrary<MathFunctions> unnamed(
                "", [&filled](SymbolFinder &, MathFunctions &) { filled = true; });
        QVERIFY(!unnamed.functions());
        // Still false from the case before, so a true here could only come from this callback.
        QVERIFY(!filled);
        QCOMPARE(unnamed.error(), QStringLiteral("no library to open"));
    }
};

QTEST_GUILESS_MAIN(TestOnDemandLibrary)
#include "tst_on_demand_library.moc"
