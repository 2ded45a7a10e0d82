// The session share sheet as a view: it names the session and closes from
// its button and from Escape. VANTOR_GALLERY_SHOTS names a folder to write
// what it looks like into.

#include "app/shell/AppSetup.h"

#include "support/WarningCollector.h"
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

class TestSessionShareSheet : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;

    std::unique_ptr<QQuickItem> createSheet(const QString &sessionID, const QString &agentName)
    {
        QQmlComponent component(m_engine,
                                QUrl(u"qrc:/Vantor/Chat/sharing/SessionShareSheet.qml"_qs));
        std::unique_ptr<QQuickItem> sheet(qobject_cast<QQuickItem *>(component.create()));
        if (!sheet) {
            qWarning().noquote() << component.errorString();
            return sheet;
        }
        sheet->setProperty("sessionID", sessionID);
        sheet->setProperty("agentName", agentName);
        sheet->setParentItem(m_window->contentItem());
        sheet->setWidth(sheet->implicitWidth());
        sheet->setHeight(sheet->implicitHeight());
        return sheet;
    }

    static QString textOf(QQuickItem *sheet, const char *name)
    {
        auto *item = sheet->findChild<QQuickItem *>(QLatin1StringView(name));
        return item ? item->property("text").toString() : u"<missing>"_qs;
    }

private Q_SLOTS:
    void initTestCase()
    {
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        vantor::test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(560, 320);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase() { vantor::test::WarningCollector::uninstall(); }
    void init() { vantor::test::WarningCollector::clear(); }
    void cleanup()
    {
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    void namesTheSession_data()
    {
        QTest::addColumn<QString>("agentName");
        QTest::addColumn<QString>("title");
        QTest::newRow("named agent") << u"Research helper"_qs << u"Research helper"_qs;
        QTest::newRow("default agent") << QString() << qtTrId("Default");
    }

    void namesTheSession()
    {
        QFETCH(QString, agentName);
        QFETCH(QString, title);
        const auto sheet = createSheet(u"4F2A9C1E-0000-4000-8000-00000000ABCD"_qs, agentName);
        QVERIFY(sheet);
        QCOMPARE(sheet->implicitWidth(), 520.0);
        QCOMPARE(textOf(sheet.get(), "sessionShareTitle"), title);
        QCOMPARE(textOf(sheet.get(), "sessionShareSessionID"),
                 u"4F2A9C1E-0000-4000-8000-00000000ABCD"_qs);
        QCOMPARE(textOf(sheet.get(), "sessionShareClose"), qtTrId("Session.Share.Action.Close"));
        QVERIFY(textOf(sheet.get(), "sessionShareClose") != u"Session.Share.Action.Close"_qs);
        const QString shots = qEnvironmentVariable("VANTOR_GALLERY_SHOTS");
        if (!shots.isEmpty()) {
            QTest::qWait(100);
            QVERIFY(m_window->grabWindow().save(QDir(shots).filePath(
                    u"session-share-sheet-%1.png"_qs.arg(QTest::currentDataTag()))));
        }
    }

    void closes()
    {
        const auto sheet = createSheet(u"s-1"_qs, u"Agent"_qs);
        QVERIFY(sheet);
        QSignalSpy dismissed(sheet.get(), SIGNAL(dismissed()));
        auto *close = sheet->findChild<QQuickItem *>(u"sessionShareClose"_qs);
        QVERIFY(close);
        QTest::mouseClick(
                m_window.get(), Qt::LeftButton, {},
                close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
        QCOMPARE(dismissed.size(), 1);

        sheet->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(dismissed.size(), 2);
        // Return is no shortcut of this sheet.
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(dismissed.size(), 2);
    }
};

QTEST_MAIN(TestSessionShareSheet)
#include "tst_session_share_sheet.moc"
