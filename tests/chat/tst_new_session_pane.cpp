// The new-session pane and its one-child layout: the greeting with and
// without a stored name (followed as it changes), the pane's centred stack
// capped at 820 with 36 on either side, a pill that draws nothing taking no
// room, MaxIntrinsicWidthLayout's widths and placement, and the room the
// chat toolbar gives its title through it.

#include "ChatModelFixture.h"

#include "app/shell/AppSetup.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/screen/MaxIntrinsicWidthLayout.h"
#include "chat/screen/NewSessionGreeting.h"
#include "platform/Defaults.h"

#include "CardViewFixture.h"
#include "support/InlineQml.h"
#include "support/WarningCollector.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <cmath>
#include <limits>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)

using namespace vantor;
using vantor::test::CardViewFixture;

class TestNewSessionPane : public QObject
{
    Q_OBJECT

    std::unique_ptr<CardViewFixture> m_fixture;

    std::unique_ptr<QQuickItem> make(const QString &qml)
    {
        return std::unique_ptr<QQuickItem>(
                test::createInlineItem(m_fixture->engine, test::designAndChatImports() + qml,
                                       m_fixture->window.contentItem()));
    }
    static void settle(QQuickItem *item)
    {
        item->polish();
        QVERIFY(QQuickTest::qWaitForPolish(item->window()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        test::WarningCollector::install();
        m_fixture = std::make_unique<CardViewFixture>();
        m_fixture->window.resize(1400, 900);
        QVERIFY(m_fixture->exposed());
    }
    void cleanupTestCase()
    {
        m_fixture.reset();
        test::WarningCollector::uninstall();
    }
    void init() { test::WarningCollector::clear(); }
    void cleanup()
    {
        QVERIFY2(test::WarningCollector::isEmpty(), qPrintable(test::WarningCollector::text()));
    }

    void sizeForAProposal_data()
    {
        const double open = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("proposed");
        QTest::addColumn<double>("ideal");
        QTest::addColumn<double>("width");
        QTest::newRow("short title") << 800.0 << 120.0 << 120.0;
        QTest::newRow("long title") << 800.0 << 900.0 << 420.0;
        QTest::newRow("narrow proposal") << 90.0 << 900.0 << 90.0;
        QTest::newRow("open, short") << open << 120.0 << 120.0;
        QTest::newRow("open, long") << open << 900.0 << 420.0;
    }
    void sizeForAProposal()
    {
        QFETCH(double, proposed);
        QFETCH(double, ideal);
        QFETCH(double, width);
        const std::optional<double> proposal =
                std::isfinite(proposed) ? std::optional<double>(proposed) : std::nullopt;
        QCOMPARE(MaxIntrinsicWidthLayout::sizeThatFits(proposal, 420, ideal, 18),
                 QSizeF(width, 18));
        // Open and unbounded are the same.
        if (!proposal)
            QCOMPARE(MaxIntrinsicWidthLayout::sizeThatFits(proposed, 420, ideal, 18),
                     QSizeF(width, 18));
    }

    void layoutPlacesItsChild()
    {
        const auto layout = make(u"MaxIntrinsicWidthLayout { maxWidth: 420\n"
                                 "  Text { objectName: \"title\"; text: \"Short\"; "
                                 "elide: Text.ElideRight } }"_qs);
        QVERIFY(layout);
        auto *title = CardViewFixture::find(layout.get(), u"title"_qs);
        settle(layout.get());
        // Whole pixels, so that a layout's rounding never elides it.
        const double natural = std::ceil(title->implicitWidth());
        QVERIFY(natural > 0 && natural < 420);
        QCOMPARE(layout->implicitWidth(), natural);
        QCOMPARE(layout->width(), natural);
        QCOMPARE(layout->implicitHeight(), title->implicitHeight());

        // A long title stops at the maximum and elides.
        title->setProperty("text", QString(200, u'W'));
        settle(layout.get());
        QTRY_COMPARE_WITH_TIMEOUT(layout->implicitWidth(), 420.0, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(title->width(), 420.0, 20000);
        QVERIFY(title->property("truncated").toBool());

        // Narrower bounds narrow the child; wider ones leave it at its
        // width, at the leading edge and centred vertically.
        layout->setWidth(150);
        settle(layout.get());
        QTRY_COMPARE_WITH_TIMEOUT(title->width(), 150.0, 20000);
        title->setProperty("text", u"Short"_qs);
        layout->setSize(QSizeF(600, 60));
        settle(layout.get());
        QTRY_COMPARE_WITH_TIMEOUT(title->width(), natural, 20000);
        QCOMPARE(title->x(), 0.0);
        QCOMPARE(title->y(), (60 - title->height()) / 2);

        // Without a child it takes no room.
        const auto empty = make(u"MaxIntrinsicWidthLayout { maxWidth: 420 }"_qs);
        settle(empty.get());
        QCOMPARE(QSizeF(empty->implicitWidth(), empty->implicitHeight()), QSizeF(0, 0));
    }

    // The toolbar's title takes its natural width up to 420, as long as the
    // toolbar has room for it beside the other groups: a title that fits is
    // never cut, also when its width is not a whole number of pixels. The
    // buttons never give up their width to it.
    void toolbarTitleWidth_data()
    {
        QTest::addColumn<double>("toolbarWidth");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        const QString lengthy(200, u'W');
        QTest::newRow("long, 720") << 720.0 << lengthy << u"capped"_qs;
        QTest::newRow("long, 1200") << 1200.0 << lengthy << u"capped"_qs;
        QTest::newRow("long, narrow toolbar") << 420.0 << lengthy << u"squeezed"_qs;
        const QString words = u"Compare the pricing pages of the three vendors side by side"_qs;
        for (int length : {6, 20, 28, 32, 35, 41, 47})
            QTest::newRow(qPrintable(u"fits, %1 characters"_qs.arg(length)))
                    << 720.0 << words.left(length) << u"natural"_qs;
    }
    void toolbarTitleWidth()
    {
        QFETCH(double, toolbarWidth);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        chattest::Fixture f;
        DaemonChatView view(&f.model, &f.defaults);
        f.model.setSelectedAgent(chattest::agent(u"writer"_qs, u"Writer"_qs));
        f.model.setCurrentSessionID(u"s1"_qs);
        f.model.setCurrentSessionTitle(title);
        view.setHasMessagesForChrome(true);
        const auto toolbar = make(u"ChatToolbar {}"_qs);
        QVERIFY(toolbar);
        toolbar->setProperty("view", QVariant::fromValue<QObject *>(&view));
        toolbar->setWidth(toolbarWidth);
        settle(toolbar.get());

        QQuickItem *text = CardViewFixture::find(toolbar.get(), u"toolbarTitle"_qs);
        QVERIFY(text);
        const QStringList buttons {u"toolbarConfigureAgent"_qs, u"toolbarNewTask"_qs,
                                   u"toolbarShare"_qs, u"toolbarInspectorToggle"_qs};
        for (const QString &name : buttons) {
            QQuickItem *button = CardViewFixture::find(toolbar.get(), name);
            QVERIFY2(CardViewFixture::shown(button), qPrintable(name));
            // Whole pixels: the layout rounds.
            QTRY_VERIFY2_WITH_TIMEOUT(button->width() >= std::floor(button->implicitWidth()),
                                      qPrintable(name), 20000);
        }
        if (expected == u"capped") {
            QTRY_COMPARE_WITH_TIMEOUT(text->width(), 420.0, 20000);
            QVERIFY(text->property("truncated").toBool());
        } else if (expected == u"natural") {
            QVERIFY(text->implicitWidth() < 420);
            QTRY_VERIFY_WITH_TIMEOUT(text->width() >= text->implicitWidth(), 20000);
            QVERIFY2(!text->property("truncated").toBool(), qPrintable(title));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(text->width() > 0 && text->width() < 420, 20000);
            QVERIFY(text->property("truncated").toBool());
        }
        // Nothing overlaps: the gear follows the title, the trailing groups
        // the gear, and the inspector toggle ends inside the toolbar.
        const auto edge = [&](const QString &name, bool right) {
            QQuickItem *item = CardViewFixture::find(toolbar.get(), name);
            return item->mapToItem(toolbar.get(), QPointF(right ? item->width() : 0, 0)).x();
        };
        QVERIFY(edge(u"toolbarTitle"_qs, true) <= edge(u"toolbarConfigureAgent"_qs, false));
        QVERIFY(edge(u"toolbarConfigureAgent"_qs, true) <= edge(u"toolbarNewTask"_qs, false));
        QVERIFY(edge(u"toolbarInspectorToggle"_qs, true) <= toolbarWidth);
    }

    void greetingTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("no name") << QString() << u"Welcome to Vantor"_qs;
        QTest::newRow("name") << u"Ana"_qs << u"Ana, Welcome to Vantor"_qs;
        QTest::newRow("format characters")
                << u"%1 100% %@"_qs << u"%1 100% %@, Welcome to Vantor"_qs;
        QTest::newRow("blanks count") << u"  "_qs << u"  , Welcome to Vantor"_qs;
    }
    void greetingTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, greeting);
        QCOMPARE(NewSessionGreeting::greeting(name), greeting);
    }

    void greetingFollowsTheSetting()
    {
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        NewSessionGreeting greeting(&defaults);
        QSignalSpy changed(&greeting, &NewSessionGreeting::userDisplayNameChanged);
        QCOMPARE(greeting.userDisplayName(), QString());
        defaults.setValue(u"userDisplayName"_qs, u"Ana"_qs);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(greeting.userDisplayName(), u"Ana"_qs);
        defaults.setValue(u"somethingElse"_qs, 1);
        QCOMPARE(changed.size(), 1);
    }

    void paneCentresItsStack()
    {
        platform::Defaults::standard().remove(u"userDisplayName"_qs);
        const auto pane = make(u"NewSessionComposePane {\n"
                               "  width: 1400; height: 900\n"
                               "  composer: Component { Rectangle { objectName: \"composer\"; "
                               "implicitHeight: 120 } }\n"
                               "  voiceCallPill: Component { Item { visible: false } }\n"
                               "}"_qs);
        QVERIFY(pane);
        settle(pane.get());
        QQuickItem *greeting = CardViewFixture::find(pane.get(), u"NewSessionGreeting"_qs);
        QCOMPARE(greeting->property("text").toString(), u"Welcome to Vantor"_qs);
        QVERIFY(CardViewFixture::shown(CardViewFixture::find(pane.get(), u"NewSessionLogo"_qs)));
        QCOMPARE(CardViewFixture::find(pane.get(), u"NewSessionLogo"_qs)->height(), 44.0);

        QQuickItem *composer = CardViewFixture::find(pane.get(), u"composer"_qs);
        QVERIFY(composer);
        QTRY_COMPARE_WITH_TIMEOUT(composer->width(), 820.0, 20000);
        QRectF box = composer->mapRectToItem(pane.get(),
                                             QRectF(0, 0, composer->width(), composer->height()));
        QCOMPARE(box.center().x(), 700.0);
        // The pill draws nothing and takes no spacing: the composer follows
        // the header at 18.
        QQuickItem *header = CardViewFixture::find(pane.get(), u"NewSessionHeader"_qs);
        const QRectF head =
                header->mapRectToItem(pane.get(), QRectF(0, 0, header->width(), header->height()));
        QCOMPARE(box.top(), head.bottom() + 18);
        // The logo and the greeting sit in the middle, like the composer.
        QCOMPARE(head.center().x(), 700.0);
        // Centred in the space left between at least 60 above and 80 below.
        const double stackHeight = box.bottom() - head.top();
        QCOMPARE(head.top(), 60 + (900 - 140 - stackHeight) / 2);

        // A narrow window keeps 36 on either side.
        pane->setWidth(500);
        settle(pane.get());
        QTRY_COMPARE_WITH_TIMEOUT(composer->width(), 428.0, 20000);
        box = composer->mapRectToItem(pane.get(),
                                      QRectF(0, 0, composer->width(), composer->height()));
        QCOMPARE(box.left(), 36.0);

        // The stored name, followed as it changes.
        platform::Defaults::standard().setValue(u"userDisplayName"_qs, u"Ana"_qs);
        QCOMPARE(greeting->property("text").toString(), u"Ana, Welcome to Vantor"_qs);
        // A name too long for the window is cut short; the row stays inside.
        platform::Defaults::standard().setValue(u"userDisplayName"_qs, QString(80, u'N'));
        settle(pane.get());
        QTRY_VERIFY_WITH_TIMEOUT(greeting->property("truncated").toBool(), 20000);
        QVERIFY(header->width() <= 428);
        platform::Defaults::standard().remove(u"userDisplayName"_qs);
        QCOMPARE(greeting->property("text").toString(), u"Welcome to Vantor"_qs);
    }

    // A pill that draws shows between the greeting and the composer, and
    // goes (with its spacing) once it has no height.
    void paneShowsAPillThatDraws()
    {
        const auto pane = make(u"NewSessionComposePane {\n"
                               "  width: 1400; height: 900\n"
                               "  property real pillHeight: 40\n"
                               "  composer: Component { Rectangle { objectName: \"composer\"; "
                               "implicitHeight: 120 } }\n"
                               "  voiceCallPill: Component { Rectangle { objectName: \"pill\"; "
                               "implicitWidth: 200; implicitHeight: pillHeight } }\n"
                               "}"_qs);
        QVERIFY(pane);
        settle(pane.get());
        QQuickItem *pill = CardViewFixture::find(pane.get(), u"pill"_qs);
        QQuickItem *composer = CardViewFixture::find(pane.get(), u"composer"_qs);
        QQuickItem *header = CardViewFixture::find(pane.get(), u"NewSessionHeader"_qs);
        QVERIFY(pill && composer && header);
        QTRY_VERIFY_WITH_TIMEOUT(CardViewFixture::shown(pill), 20000);
        const auto rectOf = [&](QQuickItem *item) {
            return item->mapRectToItem(pane.get(), QRectF(0, 0, item->width(), item->height()));
        };
        QTRY_VERIFY_WITH_TIMEOUT(rectOf(composer).top() > rectOf(pill).bottom(), 20000);
        QVERIFY(rectOf(pill).top() > rectOf(header).bottom());

        pane->setProperty("pillHeight", 0);
        settle(pane.get());
        QTRY_VERIFY_WITH_TIMEOUT(!CardViewFixture::shown(pill), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rectOf(composer).top(), rectOf(header).bottom() + 18, 20000);
    }
};

QTEST_MAIN(TestNewSessionPane)
#include "tst_new_session_pane.moc"
