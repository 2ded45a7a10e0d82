// Nothing clipped at the sizes a person uses: the home page's hero and its
// overview at the width the window's default and minimum sizes leave it, and
// the Permissions pane at the minimum's, in English, Japanese and Simplified
// Chinese. A text that elides, or is cut at
// its line limit, while it could wrap fails the test with its words.

#include "app/dashboard/DashboardHero.h"
#include "app/shell/AppSetup.h"
#include "platform/Defaults.h"
#include "support/InlineQml.h"
#include "support/WarningCollector.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;

namespace {

// The window's sizes: the default and the minimum, less the sidebar.
constexpr double sidebarWidth = 290;
constexpr double defaultWindowWidth = 1100;
constexpr double minimumWindowWidth = 900;

// Every visible text under `item` that is cut (elided or stopped at its
// line limit), with its words.
QStringList cutTexts(QQuickItem *item)
{
    QStringList cut;
    if (!item->isVisible())
        return cut;
    // A text set smaller to fit (fontSizeMode) may report itself truncated
    // from a larger size it tried: what counts is whether it fits.
    bool fitted = false;
    if (item->property("fontSizeMode").toInt() != 0) {
        QFont smallest = item->property("font").value<QFont>();
        smallest.setPixelSize(item->property("minimumPixelSize").toInt());
        fitted = QFontMetricsF(smallest).horizontalAdvance(item->property("text").toString())
                <= item->width();
    }
    if (item->inherits("QQuickText") && item->property("truncated").toBool() && !fitted)
        cut << item->property("text").toString();
    for (QQuickItem *child : item->childItems())
        cut << cutTexts(child);
    return cut;
}

} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    QQuickWindow m_window;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        m_engine.addImportPath(u"qrc:/"_qs);
        m_window.resize(1400, 900);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    void heroFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("windowWidth");
        for (const char *language : {"en", "ja", "zh-Hans"}) {
            QTest::addRow("%s, default size", language)
                    << QString::fromLatin1(language) << defaultWindowWidth;
            QTest::addRow("%s, minimum size", language)
                    << QString::fromLatin1(language) << minimumWindowWidth;
        }
    }

    void heroFits()
    {
        QFETCH(QString, language);
        QFETCH(double, windowWidth);
        QCoreApplication &app = *QCoreApplication::instance();
        const auto before = app.findChildren<QTranslator *>();
        app::installTranslations(app, {language});
        platform::Defaults defaults(m_dir.filePath(language + u".ini"));
        defaults.setValue(u"userDisplayName"_qs, u"demo"_qs);
        const QString greeting = app::DashboardControlCenterHero::greeting(defaults);
        // The page's own margins are 40 each side.
        const double width =
                app::DashboardControlCenterHero::contentWidth(windowWidth - sidebarWidth - 80);
        std::unique_ptr<QQuickItem> hero(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nDashboardControlCenterHero { width: %1; greeting: \"%2\" }"_qs
                        .arg(width)
                        .arg(greeting),
                m_window.contentItem()));
        QVERIFY(hero);
        // Laid out and drawn before its texts are measured.
        (void)m_window.grabWindow();
        const QStringList cut = cutTexts(hero.get());
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut at %1 px: "_qs.arg(width) + cut.join(u" | ")));
        for (QTranslator *t : app.findChildren<QTranslator *>()) {
            if (!before.contains(t)) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        }
    }

    // The Permissions pane at the width the minimum window leaves it: its
    // rows' titles, details and states wrap (no engine here: its rows read
    // as unknown, its errors show).
    void permissionsPaneFits_data()
    {
        QTest::addColumn<QString>("language");
        for (const char *language : {"en", "ja", "zh-Hans"})
            QTest::addRow("%s", language) << QString::fromLatin1(language);
    }

    void permissionsPaneFits()
    {
        QFETCH(QString, language);
        QCoreApplication &app = *QCoreApplication::instance();
        const auto before = app.findChildren<QTranslator *>();
        app::installTranslations(app, {language});
        const double width = minimumWindowWidth - sidebarWidth;
        std::unique_ptr<QQuickItem> pane(test::createInlineItem(
                m_engine,
                u"import QtQuick\nimport Vantor.App\nPermissionsTab { width: %1; height: 900 }"_qs
                        .arg(width),
                m_window.contentItem()));
        QVERIFY(pane);
        (void)m_window.grabWindow();
        const QStringList cut = cutTexts(pane.get());
        pane.reset();
        for (QTranslator *t : app.findChildren<QTranslator *>()) {
            if (!before.contains(t)) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(u"cut at %1 px: "_qs.arg(width) + cut.join(u" | ")));
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_text_fit.moc"
