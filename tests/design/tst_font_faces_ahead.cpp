// The shipped faces registered on another thread while the start goes on:
// the GUI thread's registration, coming at the same time or after, waits for
// it and finds the faces registered once, and the family becomes the
// application's font.

#include "design/theme/DesignTokens.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTest>

#include <thread>

using vantor::design::PoppinsFont;

class TestFontFacesAhead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void facesRegisteredAheadServeTheFirstRegistration()
    {
        std::jthread ahead([] { PoppinsFont::registerFacesAhead(); });
        // Both faces count for the first registration, whichever thread did
        // the work; a second registration does nothing.
        QCOMPARE(PoppinsFont::registerIfNeeded(), 2);
        ahead.join();
        QCOMPARE(PoppinsFont::registerIfNeeded(), 0);
        PoppinsFont::registerFacesAhead();

        QCOMPARE(QGuiApplication::font().family(), u"Poppins"_qs);
        const QStringList styles = QFontDatabase::styles(u"Poppins"_qs);
        QVERIFY2(styles.contains(u"Regular"_qs) && styles.contains(u"Medium"_qs),
                 qPrintable(styles.join(u", ")));
    }
};

QTEST_MAIN(TestFontFacesAhead)
#include "tst_font_faces_ahead.moc"
