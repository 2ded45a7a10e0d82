// The search field driven by keys, as a page holds it: every keystroke
// reaches the page's text, the page's own changes reach the field only when
// they differ (the caret and the selection stay), clearing, Escape and
// Return, the placeholder, and no focus taken by itself.

#include "support/InlineQml.h"
#include "support/WarningCollector.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)

namespace {

// A page that owns the search text, as the list pages do, and counts the
// Escape presses that reach it.
constexpr auto kPage = u"import QtQuick\n"
                       u"import Vantor.Design\n"
                       u"FocusScope {\n"
                       u"    id: page\n"
                       u"    width: 400; height: 120\n"
                       u"    property string searchText: \"\"\n"
                       u"    property string hint: \"Search agents\"\n"
                       u"    property int escapes: 0\n"
                       u"    property int returns: 0\n"
                       u"    Keys.onEscapePressed: page.escapes++\n"
                       u"    Keys.onReturnPressed: page.returns++\n"
                       u"    NativeSearchField {\n"
                       u"        objectName: \"field\"\n"
                       u"        x: 20; y: 20\n"
                       u"        searchText: page.searchText\n"
                       u"        placeholder: page.hint\n"
                       u"        onSearchTextEdited: text => page.searchText = text\n"
                       u"    }\n"
                       u"}\n";

} // namespace

class TestNativeSearchField : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<QQuickItem> m_page;
    QQuickItem *m_field = nullptr;

    QString fieldText() const { return m_field->property("text").toString(); }
    QString pageText() const { return m_page->property("searchText").toString(); }
    int cursor() const { return m_field->property("cursorPosition").toInt(); }
    QString selected() const { return m_field->property("selectedText").toString(); }

    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(m_window.get(), c.toLatin1());
    }

    // The user gives the field the focus by clicking it.
    void clickField()
    {
        const QPointF centre(m_field->width() / 2, m_field->height() / 2);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          m_field->mapToScene(centre).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(m_field->hasActiveFocus(), 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        vantor::test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(440, 160);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->requestActivate();
    }
    void cleanupTestCase() { vantor::test::WarningCollector::uninstall(); }
    void init()
    {
        vantor::test::WarningCollector::clear();
        m_page = vantor::test::createInlineItem(*m_engine, QString::fromUtf16(kPage),
                                                m_window->contentItem(), m_window->contentItem());
        QVERIFY(m_page);
        m_field = m_page->findChild<QQuickItem *>(u"field"_qs);
        QVERIFY(m_field);
    }
    void cleanup()
    {
        delete m_page.data();
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    void startsAsThePageHasIt()
    {
        QCOMPARE(m_field->width(), 180.0);
        QCOMPARE(fieldText(), QString());
        QCOMPARE(m_field->property("placeholderText").toString(), u"Search agents"_qs);
        // Neither created with the focus nor taking it.
        QVERIFY(!m_field->hasActiveFocus());
    }

    void everyKeystrokeReachesThePage()
    {
        QSignalSpy edits(m_field, SIGNAL(searchTextEdited(QString)));
        clickField();
        type(u"abc"_qs);
        QCOMPARE(edits.size(), 3);
        QCOMPARE(edits[0][0].toString(), u"a"_qs);
        QCOMPARE(edits[1][0].toString(), u"ab"_qs);
        QCOMPARE(edits[2][0].toString(), u"abc"_qs);
        QCOMPARE(pageText(), u"abc"_qs);
        QTest::keyClick(m_window.get(), Qt::Key_Backspace);
        QCOMPARE(edits.size(), 4);
        QCOMPARE(pageText(), u"ab"_qs);
    }

    // Twenty keystrokes: twenty writes of the page's text, and the field
    // changes only by the typing itself (no echo is written back).
    void twentyKeystrokesWriteThePageOnly()
    {
        QSignalSpy edits(m_field, SIGNAL(searchTextEdited(QString)));
        QSignalSpy pageWrites(m_page, SIGNAL(searchTextChanged()));
        QSignalSpy fieldChanges(m_field, SIGNAL(textChanged()));
        clickField();
        type(u"abcdefghijklmnopqrst"_qs);
        QCOMPARE(edits.size(), 20);
        QCOMPARE(pageWrites.size(), 20);
        QCOMPARE(fieldChanges.size(), 20);
        QCOMPARE(cursor(), 20);
        QCOMPARE(pageText(), u"abcdefghijklmnopqrst"_qs);
    }

    // The page's echo of an edit, and a refresh with the same text, leave
    // the field alone: the caret and the selection stay.
    void unchangedTextIsNotWrittenBack()
    {
        clickField();
        type(u"agents"_qs);
        QTest::keyClick(m_window.get(), Qt::Key_Left);
        QTest::keyClick(m_window.get(), Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(m_window.get(), Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(cursor(), 3);
        QCOMPARE(selected(), u"nt"_qs);
        QSignalSpy fieldChanges(m_field, SIGNAL(textChanged()));
        m_page->setProperty("searchText", u"agents"_qs);
        m_page->setProperty("hint", u"Search skills"_qs);
        QCOMPARE(m_field->property("placeholderText").toString(), u"Search skills"_qs);
        QCOMPARE(fieldChanges.size(), 0);
        QCOMPARE(cursor(), 3);
        QCOMPARE(selected(), u"nt"_qs);
        // Typing over the selection is one edit.
        type(u"x"_qs);
        QCOMPARE(pageText(), u"agexs"_qs);
    }

    void thePagesChangesShowInTheField()
    {
        QSignalSpy edits(m_field, SIGNAL(searchTextEdited(QString)));
        m_page->setProperty("searchText", u"writer"_qs);
        QCOMPARE(fieldText(), u"writer"_qs);
        m_page->setProperty("searchText", QString());
        QCOMPARE(fieldText(), QString());
        // Only the user's edits are reported.
        QCOMPARE(edits.size(), 0);
        auto *clear = m_field->findChild<QQuickItem *>(u"clearButton"_qs);
        QVERIFY(clear);
        QVERIFY(!clear->isVisible());
    }

    void escapeClearsThenPassesOn()
    {
        clickField();
        type(u"ab"_qs);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(fieldText(), QString());
        QCOMPARE(pageText(), QString());
        QCOMPARE(m_page->property("escapes").toInt(), 0);
        // An empty field lets Escape through to the page.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(m_page->property("escapes").toInt(), 1);
        QVERIFY(m_field->hasActiveFocus());
    }

    void returnChangesNothing()
    {
        QSignalSpy edits(m_field, SIGNAL(searchTextEdited(QString)));
        clickField();
        type(u"q"_qs);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(edits.size(), 1);
        QCOMPARE(pageText(), u"q"_qs);
        QCOMPARE(fieldText(), u"q"_qs);
    }

    void clearButtonClearsAsAnEdit()
    {
        QSignalSpy edits(m_field, SIGNAL(searchTextEdited(QString)));
        m_page->setProperty("searchText", u"old"_qs);
        auto *clear = m_field->findChild<QQuickItem *>(u"clearButton"_qs);
        QVERIFY(clear->isVisible());
        const QPointF centre(clear->width() / 2, clear->height() / 2);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, clear->mapToScene(centre).toPoint());
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits[0][0].toString(), QString());
        QCOMPARE(pageText(), QString());
        QVERIFY(!clear->isVisible());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestNativeSearchField test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_native_search_field.moc"
