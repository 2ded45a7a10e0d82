// The skill recommendation card as a view: what each phase offers, which
// decision each control reports, what `actionsDisabled` holds back, the
// items' source line, and how it looks in both appearances
// (VANTOR_GALLERY_SHOTS names a folder to write pictures into).

#include "app/shell/AppSetup.h"
#include "design/theme/Theme.h"

#include "support/VisibleItem.h"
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

// Loads one QML card into a window and engine shared by the whole run. init() builds a fresh card
// with one official item for each test row, and cleanup() deletes it and then fails the row if a
// warning was collected. The tests set the card's properties by name, look its children up by
// object name, and compare texts, visibility and the signals that real mouse clicks bring out. The
// theme's appearance override outlives the cards, so looks() changes it and cleanupTestCase() puts
// it back.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using vantor::design::Theme;

namespace {

// The slug is built from the id: "sheets" gives "sheets-skill". sourceLines() depends on this,
// since its id "s" yields the "s-skill" that ends each expected line.
QVariantMap item(const QString &id, const QString &name, const QString &source)
{
    return {{u"catalogID"_qs, id},
            {u"displayName"_qs, name},
            {u"capabilitySummary"_qs, u"Reads and summarizes spreadsheets"_qs},
            {u"source"_qs, source},
            {u"slug"_qs, QString(id + u"-skill"_qs)}};
}

// An empty list still gives a map with an "items" key, which is how itemsInOrder() asks for a card
// without items.
QVariantMap recommendation(const QVariantList &items)
{
    return {{u"items"_qs, items}};
}

} // namespace

class TestSkillRecommendationCard : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    // Valid from init() to cleanup() and null in between. find() dereferences it unchecked, so the
    // helpers belong inside a running test.
    QQuickItem *m_card = nullptr;

    // Searches the QObject tree below the card at every depth and returns null when no object has
    // the name.
    QQuickItem *find(const char *name) const
    {
        return m_card->findChild<QQuickItem *>(QLatin1StringView(name));
    }

    // isVisible() also takes hidden ancestors into account. A control that does not exist and one
    // that is hidden both read as false.
    bool shown(const char *name) const
    {
        QQuickItem *found = find(name);
        return found && found->isVisible();
    }

    // Sends a mouse event through the window instead of calling the button, so a disabled button
    // does not react. QVERIFY returns from this helper only; the calling test goes on, already
    // marked as failed.
    void click(const char *name)
    {
        QQuickItem *target = find(name);
        QVERIFY(target);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, vantor::test::centreOf(target));
    }

    // Collects visible texts depth first, a parent before its children and siblings in
    // childItems() order. itemsInOrder() relies on that order.
    QStringList texts(QQuickItem *from) const
    {
        QStringList found;
        // The class name must match exactly, so types with a class name of their own, such as text
        // inputs, are left out even if they have a "text" property.
        if (from->isVisible() && from->metaObject()->indexOfProperty("text") >= 0
            && qstrcmp(from->metaObject()->className(), "QQuickText") == 0)
            found.append(from->property("text").toString());
        for (QQuickItem *child : from->childItems())
            found += texts(child);
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs before the _data slots, so the qtTrId() calls in phases_data() already return the
        // English texts instead of the bare ids.
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        vantor::test::WarningCollector::install();
        // The window is a member and goes before the QObject base deletes its children, so the
        // engine outlives the items it created.
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        // 520 wide is the card's 480 with 20 free on either side, matching the position set in
        // init().
        m_window->resize(520, 360);
        m_window->show();
        // Clicks and grabWindow() need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase()
    {
        // Ends the 0 or 1 that the last looks() row left in the shared theme.
        Theme::shared().setAppearanceOverride(-1);
        vantor::test::WarningCollector::uninstall();
    }
    void init()
    {
        // Cleared before the card is created, so warnings from its creation count against this
        // test and older ones do not.
        vantor::test::WarningCollector::clear();
        QQmlComponent component(m_engine,
                                QUrl(u"qrc:/Vantor/App/skills/SkillRecommendationCard.qml"_qs));
        // Null if the component failed to load or its root is not an item; errorString() then
        // gives the reason.
        m_card = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(m_card, qPrintable(component.errorString()));
        // The parent item puts the card in the scene, where it is drawn and clicked. The QObject
        // parent set next is about ownership: the window's content would delete the card if
        // cleanup() had not.
        m_card->setParentItem(m_window->contentItem());
        m_card->setParent(m_window->contentItem());
        m_card->setPosition({20, 20});
        m_card->setWidth(480);
        // The phase is left at the card's own default, which itemsInOrder() and sourceLines() use
        // as it is.
        m_card->setProperty(
                "recommendation",
                recommendation({item(u"sheets"_qs, u"Spreadsheet reader"_qs, u"official"_qs)}));
    }
    void cleanup()
    {
        // Deleted before the warning check, so messages from tearing the card down are caught too.
        // Deleting null does nothing.
        delete m_card;
        m_card = nullptr;
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    // The phase decides the subtitle, the close button and the actions;
    // each button reports its decision, and `actionsDisabled` holds back
    // only what would continue the turn.
    void phases_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<bool>("actionsDisabled");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("closeShown");
        QTest::addColumn<QString>("primary");        // empty: progress instead of buttons
        QTest::addColumn<QString>("primaryReports"); // "continue", "dismiss" or "" (disabled)
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<QString>("secondaryReports");
        QTest::addColumn<QString>("progress");

        const QString subtitle = qtTrId("Capability.Preparation.Subtitle");
        const QString install = qtTrId("Capability.Preparation.InstallAndContinue");
        const QString installing = qtTrId("Capability.Preparation.Installing");
        QTest::newRow("offered") << u"offered"_qs << false << subtitle << true << install
                                 << u"continue"_qs << u"Later"_qs << u"dismiss"_qs << QString();
        // The empty report means the button is still shown with its label but is disabled. "Later"
        // keeps working.
        QTest::newRow("offered, actions disabled")
                << u"offered"_qs << true << subtitle << true << install << QString() << u"Later"_qs
                << u"dismiss"_qs << QString();
        QTest::newRow("continuing") << u"continuing"_qs << false << subtitle << false << QString()
                                    << QString() << QString() << QString() << installing;
        // Same progress text as "continuing", but here the close button is offered.
        QTest::newRow("awaiting completion")
                << u"awaitingCompletion"_qs << false << subtitle << true << QString() << QString()
                << QString() << QString() << installing;
        QTest::newRow("dismissing")
                << u"dismissing"_qs << false << subtitle << false << QString() << QString()
                << QString() << QString() << qtTrId("Capability.Preparation.Dismissing");
        QTest::newRow("failed") << u"failed"_qs << false << qtTrId("Capability.Preparation.Failed")
                                << true << u"Retry"_qs << u"continue"_qs << u"Later"_qs
                                << u"dismiss"_qs << QString();
        QTest::newRow("failed, actions disabled")
                << u"failed"_qs << true << qtTrId("Capability.Preparation.Failed") << true
                << u"Retry"_qs << QString() << u"Later"_qs << u"dismiss"_qs << QString();
        // The roles swap after a failed dismissal: "Retry" repeats the dismissal, and installing
        // moves to the second button.
        QTest::newRow("dismiss failed")
                << u"dismissFailed"_qs << false << qtTrId("Capability.Preparation.DismissFailed")
                << true << u"Retry"_qs << u"dismiss"_qs << install << u"continue"_qs << QString();
        // Because of that swap, `actionsDisabled` now holds back the second button and leaves the
        // first one working.
        QTest::newRow("dismiss failed, actions disabled")
                << u"dismissFailed"_qs << true << qtTrId("Capability.Preparation.DismissFailed")
                << true << u"Retry"_qs << u"dismiss"_qs << install << QString() << QString();
        // "expired" matches no phase in the rows above. The card must look like "offered" yet keep
        // the phase it was given, as the last check in phases() shows.
        QTest::newRow("unknown reads as offered")
                << u"expired"_qs << false << subtitle << true << install << u"continue"_qs
                << u"Later"_qs << u"dismiss"_qs << QString();
    }

    // Sets one phase, checks what is visible, then presses the offered buttons in turn on the same
    // card. That works because the card leaves its phase to its owner, so the first press does not
    // change what the second one finds.
    void phases()
    {
        QFETCH(QString, phase);
        QFETCH(bool, actionsDisabled);
        QFETCH(QString, subtitle);
        QFETCH(bool, closeShown);
        QFETCH(QString, primary);
        QFETCH(QString, primaryReports);
        QFETCH(QString, secondary);
        QFETCH(QString, secondaryReports);
        QFETCH(QString, progress);
        m_card->setProperty("phase", phase);
        m_card->setProperty("actionsDisabled", actionsDisabled);
        // Polls for up to 20 seconds and goes on as soon as the subtitle matches. The checks that
        // follow look once, without waiting.
        QTRY_COMPARE_WITH_TIMEOUT(find("skillRecommendationSubtitle")->property("text").toString(),
                                  subtitle, 20000);
        QCOMPARE(find("skillRecommendationTitle")->property("text").toString(),
                 qtTrId("Capability.Preparation.Title"));
        QCOMPARE(shown("skillRecommendationClose"), closeShown);
        QCOMPARE(shown("skillRecommendationPrimary"), !primary.isEmpty());
        QCOMPARE(shown("skillRecommendationSecondary"), !secondary.isEmpty());
        QCOMPARE(shown("skillRecommendationProgress"), !progress.isEmpty());
        if (!progress.isEmpty())
            QVERIFY(texts(find("skillRecommendationProgress")).contains(progress));

        // Both signals are named by string because they are looked up in the card's meta-object at
        // run time; m_card is just a QQuickItem to the compiler.
        QSignalSpy continued(m_card, SIGNAL(continueRequested()));
        QSignalSpy dismissed(m_card, SIGNAL(dismissRequested()));
        // An empty label means no button to press, an empty report a button that must be disabled.
        // A failing QCOMPARE leaves only the lambda.
        const auto pressAndExpect = [&](const char *button, const QString &label,
                                        const QString &reports) {
            if (label.isEmpty())
                return;
            QCOMPARE(find(button)->property("text").toString(), label);
            QCOMPARE(find(button)->isEnabled(), !reports.isEmpty());
            // Counting both signals together shows that a press reported exactly one decision. For
            // "offered", the first press takes the sum from 0 to 1 and "Later" takes it from 1 to
            // 2.
            const qsizetype before = continued.size() + dismissed.size();
            const qsizetype continuedBefore = continued.size();
            click(button);
            if (reports.isEmpty()) {
                QCOMPARE(continued.size() + dismissed.size(), before);
            } else {
                QCOMPARE(continued.size() + dismissed.size(), before + 1);
                // With exactly one new signal, either `continued` grew or `dismissed` did, so this
                // one comparison tells which.
                QCOMPARE(continued.size() > continuedBefore, reports == u"continue");
            }
        };
        pressAndExpect("skillRecommendationPrimary", primary, primaryReports);
        pressAndExpect("skillRecommendationSecondary", secondary, secondaryReports);
        if (closeShown) {
            // Never held back by `actionsDisabled`.
            const qsizetype before = dismissed.size();
            click("skillRecommendationClose");
            QCOMPARE(dismissed.size(), before + 1);
        }
        // The card never changes its phase on its own.
        QCOMPARE(m_card->property("phase").toString(), phase);
    }

    void sourceLines_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("line");
        QTest::newRow("official") << u"official"_qs << u"Official · s-skill"_qs;
        // A known source is recognised whatever its letter case and shown with the card's own
        // spelling.
        QTest::newRow("other letter case") << u"OFFICIAL"_qs << u"Official · s-skill"_qs;
        // Other sources appear just as they were given, without a capital added.
        QTest::newRow("community") << u"community"_qs << u"community · s-skill"_qs;
        QTest::newRow("empty") << QString() << u" · s-skill"_qs;
        // "%2" would be filled in by a chained arg() and "$&" by a JavaScript replace(). Both must
        // come through unchanged.
        QTest::newRow("placeholder in the source") << u"%2 lab $&"_qs << u"%2 lab $& · s-skill"_qs;
    }

    void sourceLines()
    {
        QFETCH(QString, source);
        QFETCH(QString, line);
        m_card->setProperty("recommendation", recommendation({item(u"s"_qs, u"Skill"_qs, source)}));
        QTRY_VERIFY_WITH_TIMEOUT(texts(find("skillRecommendationItems")).contains(line), 20000);
    }

    void itemsInOrder()
    {
        m_card->setProperty("recommendation",
                            recommendation({item(u"a"_qs, u"First skill"_qs, u"official"_qs),
                                            item(u"b"_qs, u"Second skill"_qs, u"community"_qs)}));
        // first() needs a non-empty list; the item set by init() guarantees one even before the
        // new items arrive.
        QTRY_COMPARE_WITH_TIMEOUT(texts(find("skillRecommendationItems")).first(),
                                  u"First skill"_qs, 20000);
        // Greater than 0 rules out both "not found" (-1) and the first place.
        QVERIFY(texts(find("skillRecommendationItems")).indexOf(u"Second skill"_qs) > 0);
        // No items: the header and the actions with nothing between them.
        m_card->setProperty("recommendation", recommendation({}));
        QTRY_VERIFY_WITH_TIMEOUT(texts(find("skillRecommendationItems")).isEmpty(), 20000);
        QVERIFY(shown("skillRecommendationPrimary"));
    }

    void looks_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<bool>("dark");
        // Three phases in two appearances give six rows, tagged like "offered dark".
        for (const char *phase : {"offered", "continuing", "dismissFailed"}) {
            for (bool dark : {false, true})
                QTest::addRow("%s %s", phase, dark ? "dark" : "light")
                        << QString::fromLatin1(phase) << dark;
        }
    }

    void looks()
    {
        QFETCH(QString, phase);
        QFETCH(bool, dark);
        Theme::shared().setAppearanceOverride(dark ? 1 : 0);
        m_card->setProperty("phase", phase);
        // Shows a disabled button in the pictures too: in "dismissFailed" that is the second one.
        m_card->setProperty("actionsDisabled", phase == u"dismissFailed");
        m_card->setProperty(
                "recommendation",
                recommendation({item(u"sheets"_qs, u"Spreadsheet reader"_qs, u"official"_qs),
                                item(u"slides"_qs, u"Slide builder"_qs, u"community"_qs)}));
        // A fixed pause, so that the new colours and layout reach the screen before the picture is
        // taken.
        QTest::qWait(200);
        const QImage image = m_window->grabWindow();
        // The card's own surface is drawn, not just the window's background.
        const QPoint inside(m_card->x() + 4, m_card->y() + m_card->height() / 2);
        // The point lies 4 in from the left edge at half height, away from the corners, the header
        // and the buttons' row. rgb() compares without alpha.
        QCOMPARE(QColor(image.pixel(inside)).rgb(), Theme::shared().vdSurfaceSecondary().rgb());
        // Unset or empty writes nothing. The folder must exist, since QImage::save() creates none
        // and its false fails the test. A name looks like
        // "skill-recommendation-card-offered-dark.png".
        const QString shots = qEnvironmentVariable("VANTOR_GALLERY_SHOTS");
        if (!shots.isEmpty())
            QVERIFY(image.save(QDir(shots).filePath(u"skill-recommendation-card-%1-%2.png"_qs.arg(
                    phase, dark ? u"dark"_qs : u"light"_qs))));
    }
};

// Supplies main(). The .moc include after it is needed because a Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TestSkillRecommendationCard)
#include "tst_skill_recommendation_card.moc"
