// The controls loaded in a window: colours per variant and state with
// pressed before hovered, the disabled looks, minimum sizes, the
// reduce-motion switch, menu rows and field chrome; and the gallery.

#include "design/accessibility/DimmedAccessibility.h"
#include "design/accessibility/FocusKeeper.h"
#include "design/controls/DropdownPlacement.h"
#include "design/theme/ColorTheme.h"
#include "design/theme/Theme.h"

#include "support/InlineQml.h"
#include "support/WarningCollector.h"
#include <QAccessible>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <cmath>
#include <functional>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)

using namespace vantor::design;

namespace {

// QML colours pass through 8-bit channels: compare within one step.
bool sameColour(const QColor &a, const QColor &b)
{
    const auto close = [](float x, float y) { return qAbs(x - y) <= 1.5f / 255; };
    return close(a.redF(), b.redF()) && close(a.greenF(), b.greenF()) && close(a.blueF(), b.blueF())
            && close(a.alphaF(), b.alphaF());
}

QColor faded(QColor c, double f)
{
    c.setAlphaF(float(c.alphaF() * f));
    return c;
}

QString describe(const QColor &actual, const QColor &expected)
{
    return u"actual %1, expected %2"_qs.arg(actual.name(QColor::HexArgb),
                                            expected.name(QColor::HexArgb));
}

enum Column { rest, hovered, pressed, disabled };

// The general button's fill table, by variant (VdButton.Variant order).
QColor buttonFill(int variant, Column column)
{
    const Theme &t = Theme::shared();
    const QColor clear = Qt::transparent;
    // A disabled filled button's neutral plate.
    const QColor plate = faded(t.vdTextPrimary(), 0.08);
    switch (variant) {
    case 0: // ghost
    case 6: // icon
        return QList<QColor> {clear, t.vdHoverBackground(), t.vdActiveBackground(), clear}[column];
    case 1: // tinted
        return QList<QColor> {clear, faded(t.vdAccent(), 0.08), faded(t.vdAccent(), 0.14),
                              clear}[column];
    case 2: { // primary
        const QColor c = t.vdPrimaryActionBackground();
        return QList<QColor> {c, faded(c, 0.9), faded(c, 0.82), plate}[column];
    }
    case 3: // secondary
        return QList<QColor> {t.vdSurface(), faded(t.vdSurface(), 0.7), t.vdSurfaceSecondary(),
                              plate}[column];
    case 4: // destructive
        return QList<QColor> {clear, faded(t.vdDestructive(), 0.08), faded(t.vdDestructive(), 0.14),
                              clear}[column];
    default: { // destructiveFilled: the red deepened until white reads on it
        const QColor red = t.vdDestructive();
        const QColor c =
                readableOn({red.redF(), red.greenF(), red.blueF(), 1}, {1, 1, 1, 1}, 4.5).toColor();
        // Deepened under the pointer and when pressed, so that white
        // still reads on it.
        return QList<QColor> {c, c.darker(110), c.darker(120), plate}[column];
    }
    }
}

SrgbColor srgb(const QColor &c)
{
    return {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}

// `top` (with its opacity) laid over the opaque `under`.
SrgbColor over(const QColor &top, const QColor &under)
{
    const double a = top.alphaF();
    const auto mix = [a](double t, double u) { return t * a + u * (1 - a); };
    return {mix(top.redF(), under.redF()), mix(top.greenF(), under.greenF()),
            mix(top.blueF(), under.blueF()), 1};
}

QColor buttonForeground(int variant, bool enabled)
{
    const Theme &t = Theme::shared();
    const QColor off = faded(t.vdTextSecondary(), 0.75);
    switch (variant) {
    case 0:
        return enabled ? t.vdTextPrimary() : off;
    case 3:
        return enabled ? t.vdTextPrimary() : t.vdTextSecondary();
    case 1:
        return enabled ? t.vdAccent() : off;
    case 2:
        return enabled ? t.vdPrimaryActionForeground() : t.vdTextSecondary();
    case 4: // the red moved the least that reads on its strongest (pressed) tint
        return enabled ? t.readableText(t.vdDestructive(), faded(t.vdDestructive(), 0.14)) : off;
    case 5:
        return enabled ? QColor(Qt::white) : t.vdTextSecondary();
    default:
        return enabled ? t.vdTextSecondary() : off;
    }
}

} // namespace

class TestDesignControls : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    // What a test made; the window's own items (the popup overlay) stay.
    QList<QPointer<QQuickItem>> m_created;

    QQuickItem *create(const QString &qml)
    {
        QQuickItem *item = vantor::test::createInlineItem(
                *m_engine, u"import QtQuick\nimport Vantor.Design\n"_qs + qml,
                m_window->contentItem(), m_window->contentItem());
        if (item)
            m_created.append(item);
        return item;
    }

    static QColor colour(QObject *object, const char *property)
    {
        return object->property(property).value<QColor>();
    }

    static QColor call(QObject *object, const char *function, QVariantList args)
    {
        QVariant result;
        bool ok = false;
        switch (args.size()) {
        case 2:
            ok = QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result),
                                           Q_ARG(QVariant, args[0]), Q_ARG(QVariant, args[1]));
            break;
        case 3:
            ok = QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result),
                                           Q_ARG(QVariant, args[0]), Q_ARG(QVariant, args[1]),
                                           Q_ARG(QVariant, args[2]));
            break;
        default:
            ok = QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result),
                                           Q_ARG(QVariant, args[0]));
        }
        if (!ok)
            qWarning() << "cannot call" << function;
        return result.value<QColor>();
    }

    void setReduceMotion(int value)
    {
        QQuickItem *setter =
                create(u"Item { Component.onCompleted: VdMotion.reduceMotionOverride = %1 }"_qs.arg(
                        value));
        delete setter;
    }

    QPoint centre(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

private Q_SLOTS:
    void initTestCase()
    {
        vantor::test::WarningCollector::install();
        installDimmedAccessibility();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(1400, 960);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase()
    {
        Theme::shared().setAppearanceOverride(-1);
        vantor::test::WarningCollector::uninstall();
    }
    void init()
    {
        vantor::test::WarningCollector::clear();
        QTest::mouseMove(m_window.get(), QPoint(1390, 950));
    }
    void cleanup()
    {
        for (const auto &item : std::as_const(m_created))
            delete item.data();
        m_created.clear();
        setReduceMotion(-1);
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    void buttonColoursByState_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("dark");
        const char *names[] = {"ghost",     "tinted",      "primary",
                               "secondary", "destructive", "destructiveFilled",
                               "icon"};
        for (int v = 0; v < 7; ++v) {
            for (bool dark : {false, true})
                QTest::addRow("%s %s", names[v], dark ? "dark" : "light") << v << dark;
        }
    }
    // Every state's fill and foreground, and pressed winning over hovered;
    // disabled ignores both.
    void buttonColoursByState()
    {
        QFETCH(int, variant);
        QFETCH(bool, dark);
        Theme::shared().setAppearanceOverride(dark ? 1 : 0);
        QQuickItem *button = create(u"VdButton { text: \"Go\"; variant: %1 }"_qs.arg(variant));
        QVERIFY(button);
        const struct
        {
            bool enabled, hovered, pressed;
            Column expected;
        } cases[] = {
                {true, false, false, rest},      {true, true, false, hovered},
                {true, false, true, pressed},    {true, true, true, pressed},
                {false, false, false, disabled}, {false, true, true, disabled},
        };
        for (const auto &c : cases) {
            const QColor actual = call(button, "fillFor", {c.enabled, c.hovered, c.pressed});
            const QColor expected = buttonFill(variant, c.expected);
            QVERIFY2(sameColour(actual, expected),
                     qPrintable(u"enabled %1 hovered %2 pressed %3: "_qs.arg(c.enabled)
                                        .arg(c.hovered)
                                        .arg(c.pressed)
                                + describe(actual, expected)));
        }
        for (bool enabled : {true, false}) {
            const QColor actual = call(button, "foregroundFor", {enabled});
            QVERIFY2(sameColour(actual, buttonForeground(variant, enabled)),
                     qPrintable(describe(actual, buttonForeground(variant, enabled))));
        }
    }

    // A filled button's label reads at 4.5:1 on its fill, laid on the
    // surface of the alert that holds it, in every theme and in both
    // appearances: the primary button and the destructive one ("Discard").
    void filledButtonLabelsRead_data()
    {
        QTest::addColumn<ColorTheme>("theme");
        QTest::addColumn<bool>("dark");
        for (ColorTheme theme : allColorThemes()) {
            for (bool dark : {false, true})
                QTest::addRow("%s %s", qPrintable(rawValue(theme)), dark ? "dark" : "light")
                        << theme << dark;
        }
    }
    void filledButtonLabelsRead()
    {
        QFETCH(ColorTheme, theme);
        QFETCH(bool, dark);
        Theme::shared().setAppearanceOverride(dark ? 1 : 0);
        Theme::shared().setColorTheme(theme);
        const auto restore = qScopeGuard([] {
            Theme::shared().setColorTheme(ColorTheme::vantor);
            Theme::shared().setAppearanceOverride(-1);
        });
        QStringList failing;
        for (const QString &variant : {u"Primary"_qs, u"DestructiveFilled"_qs}) {
            QQuickItem *button =
                    create(u"VdButton { text: \"Discard\"; variant: VdButton.%1 }"_qs.arg(variant));
            QVERIFY(button);
            const SrgbColor fill = over(colour(button, "fill"), Theme::shared().vdSurface());
            const SrgbColor label = over(colour(button, "foreground"), fill.toColor());
            const double ratio = contrastRatio(label, fill);
            if (ratio < 4.5)
                failing << u"%1: %2:1"_qs.arg(variant).arg(ratio, 0, 'f', 2);
        }
        QVERIFY2(failing.isEmpty(), qPrintable(failing.join(u"; "_qs)));
    }

    // With the real pointer: hover, then press while hovering.
    void pressedBeatsHoveredWithThePointer()
    {
        Theme::shared().setAppearanceOverride(0);
        QQuickItem *button = create(
                u"VdButton { x: 20; y: 20; text: \"Primary\"; variant: VdButton.Primary }"_qs);
        QVERIFY(button);
        QTest::mouseMove(m_window.get(), centre(button));
        QTRY_VERIFY_WITH_TIMEOUT(button->property("isHovered").toBool(), 20000);
        QVERIFY(sameColour(colour(button, "fill"), buttonFill(2, hovered)));
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, centre(button));
        QVERIFY(button->property("isPressed").toBool());
        QVERIFY(sameColour(colour(button, "fill"), buttonFill(2, pressed)));
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, centre(button));
        QVERIFY(sameColour(colour(button, "fill"), buttonFill(2, hovered)));
    }

    void disabledButtonsIgnoreThePointer()
    {
        Theme::shared().setAppearanceOverride(0);
        QQuickItem *button = create(
                u"VdButton { x: 20; y: 20; text: \"Off\"; enabled: false; variant: VdButton.Secondary }"_qs);
        QVERIFY(button);
        QTest::mouseMove(m_window.get(), centre(button));
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, centre(button));
        QVERIFY(sameColour(colour(button, "fill"), buttonFill(3, disabled)));
        QVERIFY(sameColour(colour(button, "foreground"), buttonForeground(3, false)));
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, centre(button));
        // The secondary border stays when disabled.
        auto *background = button->property("background").value<QQuickItem *>();
        QCOMPARE(background->property("border").value<QObject *>()->property("width").toReal(),
                 0.5);
    }

    void approvalButtons()
    {
        Theme::shared().setAppearanceOverride(1);
        const Theme &t = Theme::shared();
        QQuickItem *deny =
                create(u"VdApprovalButton { text: \"Deny\"; variant: VdApprovalButton.Deny }"_qs);
        QVERIFY(deny);
        QVERIFY(sameColour(call(deny, "fillFor", {false, false}),
                           faded(t.vdApprovalDenyBase(), 0.22)));
        QVERIFY(sameColour(call(deny, "fillFor", {true, false}),
                           faded(t.vdApprovalDenyBase(), 0.26)));
        QVERIFY(sameColour(call(deny, "fillFor", {true, true}),
                           faded(t.vdApprovalDenyBase(), 0.30)));
        QVERIFY(sameColour(colour(deny, "borderColor"), faded(t.vdApprovalDenyBase(), 0.55)));
        QCOMPARE(deny->opacity(), 1.0);
        const QColor foreground = colour(deny, "foreground");
        deny->setEnabled(false);
        // Disabled fades the whole button and changes no colour.
        QCOMPARE(deny->opacity(), 0.55);
        QVERIFY(sameColour(colour(deny, "foreground"), foreground));
        QVERIFY(sameColour(colour(deny, "fill"), faded(t.vdApprovalDenyBase(), 0.22)));
        QCOMPARE(deny->property("leftPadding").toReal(), 14.0);

        QQuickItem *always = create(
                u"VdApprovalButton { text: \"Always\"; variant: VdApprovalButton.AlwaysAllow }"_qs);
        QCOMPARE(always->property("leftPadding").toReal(), 16.0);
        QVERIFY(sameColour(call(always, "fillFor", {true, true}),
                           faded(t.vdApprovalAlwaysBackground(), 0.85)));
        QVERIFY(sameColour(colour(always, "foreground"), Qt::white));
    }

    void buttonSizes_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<double>("horizontal");
        QTest::addColumn<double>("vertical");
        QTest::newRow("ghost") << 0 << 12.0 << 6.0;
        QTest::newRow("tinted") << 1 << 12.0 << 6.0;
        QTest::newRow("primary") << 2 << 16.0 << 6.0;
        QTest::newRow("secondary") << 3 << 14.0 << 6.0;
        QTest::newRow("destructive") << 4 << 12.0 << 6.0;
        QTest::newRow("destructiveFilled") << 5 << 14.0 << 6.0;
        QTest::newRow("icon") << 6 << 0.0 << 0.0;
    }
    void buttonSizes()
    {
        QFETCH(int, variant);
        QFETCH(double, horizontal);
        QFETCH(double, vertical);
        QQuickItem *button = create(
                u"VdButton { text: variant === VdButton.Icon ? \"\" : \"Label\"; iconName: variant === VdButton.Icon ? \"xmark\" : \"\"; iconSize: 10; variant: %1 }"_qs
                        .arg(variant));
        QVERIFY(button);
        QCOMPARE(button->property("leftPadding").toReal(), horizontal);
        QCOMPARE(button->property("rightPadding").toReal(), horizontal);
        QCOMPARE(button->property("topPadding").toReal(), vertical);
        const double content = button->property("implicitContentWidth").toReal();
        if (variant == 6) {
            // A 10-point icon still makes a 22 x 22 button.
            QCOMPARE(button->implicitWidth(), 22.0);
            QCOMPARE(button->implicitHeight(), 22.0);
        } else {
            QCOMPARE(button->implicitWidth(), content + 2 * horizontal);
        }
    }

    void reduceMotionSwitchesAnimationsOff_data()
    {
        QTest::addColumn<int>("reduce");
        QTest::newRow("motion") << 0;
        QTest::newRow("reduced motion") << 1;
    }
    // The button's fill and the segmented control's pill move at once when
    // motion is reduced, and over their durations otherwise.
    void reduceMotionSwitchesAnimationsOff()
    {
        QFETCH(int, reduce);
        setReduceMotion(reduce);
        QQuickItem *button =
                create(u"VdButton { x: 20; y: 20; text: \"Go\"; variant: VdButton.Primary }"_qs);
        QQuickItem *segmented = create(
                u"VdSegmentedControl { x: 20; y: 100; selection: \"1\"; options: FixedOptionListModel { values: [\"1\", \"2\"]; titles: [\"One\", \"Two\"] } }"_qs);
        QVERIFY(button && segmented);
        auto *background = button->property("background").value<QQuickItem *>();
        auto *pill = segmented->property("selectionPill").value<QQuickItem *>();
        QVERIFY(background && pill);
        const double startX = pill->x();

        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          segmented->mapToScene(QPointF(segmented->width() - 20, 14)).toPoint());
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, centre(button));
        QCOMPARE(segmented->property("selection").toInt(), 2);
        const double targetX = segmented->width() - 2 - pill->width();
        if (reduce) {
            QTRY_VERIFY_WITH_TIMEOUT(
                    sameColour(colour(background, "color"), colour(button, "fill")), 20000);
            QCOMPARE(pill->x(), targetX);
        } else {
            QVERIFY(!sameColour(colour(background, "color"), colour(button, "fill")));
            QVERIFY(pill->x() < targetX);
            QVERIFY(pill->x() >= startX);
            QTRY_VERIFY_WITH_TIMEOUT(
                    sameColour(colour(background, "color"), colour(button, "fill")), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(pill->x(), targetX, 10000);
        }
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, centre(button));
    }

    // A selection bound to what its click changes keeps following it: a
    // form made anew (its value changed from outside) shows its own value,
    // not the one clicked in the form before.
    void segmentedSelectionKeepsItsBinding()
    {
        QQuickItem *segmented = create(
                u"VdSegmentedControl { x: 20; y: 100; property string source: \"1\"; selection: source; onActivated: value => source = value; options: FixedOptionListModel { values: [\"1\", \"2\"]; titles: [\"One\", \"Two\"] } }"_qs);
        QVERIFY(segmented);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                          segmented->mapToScene(QPointF(segmented->width() - 20, 14)).toPoint());
        QCOMPARE(segmented->property("source").toString(), u"2"_qs);
        QCOMPARE(segmented->property("selection").toString(), u"2"_qs);
        segmented->setProperty("source", u"1"_qs);
        QCOMPARE(segmented->property("selection").toString(), u"1"_qs);
    }

    // A radio group: one Tab stop, the chosen segment (the first while none
    // is chosen); the arrow keys choose the segment before or after, round
    // the ends, and take the keyboard with them; a click on another segment
    // while the keyboard is in the group takes it there too.
    void segmentedIsOneTabStop()
    {
        QQuickItem *host = create(
                u"Item {\n"
                u"    width: 600; height: 200\n"
                u"    property alias choice: group.selection\n"
                u"    Item { objectName: 'before'; activeFocusOnTab: true; focus: true }\n"
                u"    VdSegmentedControl { id: group; x: 20; y: 100; selection: 'dark'\n"
                u"        options: FixedOptionListModel { values: ['system', 'light', 'dark']\n"
                u"                                        titles: ['System', 'Light', 'Dark'] } }\n"
                u"    Item { objectName: 'after'; activeFocusOnTab: true }\n"
                u"}"_qs);
        QVERIFY(host);
        auto *before = host->findChild<QQuickItem *>(u"before"_qs);
        auto *after = host->findChild<QQuickItem *>(u"after"_qs);
        QVERIFY(before && after);
        const auto keyboardOn = [this]() {
            QQuickItem *focused = m_window->activeFocusItem();
            return focused ? focused->property("accessibleName").toString() : QString();
        };
        before->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(before->hasActiveFocus(), 20000);
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(keyboardOn(), u"Dark"_qs);
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(m_window->activeFocusItem(), after);
        QTest::keyClick(m_window.get(), Qt::Key_Backtab);
        QCOMPARE(keyboardOn(), u"Dark"_qs);

        const QList<std::tuple<Qt::Key, QString>> steps = {
                {Qt::Key_Left, u"light"_qs}, {Qt::Key_Up, u"system"_qs},
                {Qt::Key_Left, u"dark"_qs},  {Qt::Key_Right, u"system"_qs},
                {Qt::Key_Down, u"light"_qs},
        };
        for (const auto &[key, chosen] : steps) {
            QTest::keyClick(m_window.get(), key);
            QCOMPARE(host->property("choice").toString(), chosen);
            QCOMPARE(keyboardOn().toLower(), chosen);
        }
        // The keyboard on "Light": Tab leaves the group, Backtab comes back to it.
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(m_window->activeFocusItem(), after);
        QTest::keyClick(m_window.get(), Qt::Key_Backtab);
        QCOMPARE(keyboardOn(), u"Light"_qs);

        const auto segmentAt = [&](int index) {
            QQuickItem *segmented = nullptr;
            for (QQuickItem *child : host->childItems())
                if (child->property("selectionPill").isValid())
                    segmented = child;
            return segmented->mapToScene(QPointF(2 + 56 * index + 2 * index + 28, 14)).toPoint();
        };
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, segmentAt(2));
        QCOMPARE(host->property("choice").toString(), u"dark"_qs);
        QCOMPARE(keyboardOn(), u"Dark"_qs);
        // Away from the group, a click chooses and leaves the keyboard where it is.
        after->forceActiveFocus();
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, segmentAt(0));
        QCOMPARE(host->property("choice").toString(), u"system"_qs);
        QCOMPARE(m_window->activeFocusItem(), after);
        // Nothing chosen: the first segment is the stop.
        host->setProperty("choice", u"none"_qs);
        before->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(keyboardOn(), u"System"_qs);
    }

    void segmentedControlMetrics()
    {
        QQuickItem *segmented = create(
                u"VdSegmentedControl { selection: \"x\"; options: FixedOptionListModel { values: [\"a\", \"b\"]; titles: [\"A\", \"A title much wider than fifty-six points\"] } }"_qs);
        QVERIFY(segmented);
        QCOMPARE(segmented->height(), 28.0);
        auto *pill = segmented->property("selectionPill").value<QQuickItem *>();
        // No option matches: no pill.
        QVERIFY(!pill->isVisible());
        const double wide = segmented->width();
        QVERIFY(wide > 2 + 56 + 2 + 56 + 2);
        // A title wider than the minimum keeps 10 points on either side.
        segmented->setProperty("selection", u"b"_qs);
        QQuickItem *longTitle = nullptr;
        const std::function<void(QQuickItem *)> findTitle = [&](QQuickItem *item) {
            if (item->property("text").toString().startsWith(u"A title much wider"))
                longTitle = item;
            for (QQuickItem *child : item->childItems())
                findTitle(child);
        };
        findTitle(segmented);
        QVERIFY(longTitle);
        QTRY_COMPARE_WITH_TIMEOUT(pill->width(), longTitle->implicitWidth() + 20, 20000);
        QCOMPARE(pill->x() + 10, longTitle->mapToItem(segmented, QPointF(0, 0)).x());
        segmented->setProperty("selection", u"x"_qs);

        QQuickItem *narrow = create(
                u"VdSegmentedControl { selection: \"a\"; options: FixedOptionListModel { values: [\"a\", \"b\"]; titles: [\"A\", \"B\"] } }"_qs);
        QCOMPARE(narrow->width(), 2 + 56 + 2 + 56 + 2.0);
        pill = narrow->property("selectionPill").value<QQuickItem *>();
        QVERIFY(pill->isVisible());
        QCOMPARE(pill->width(), 56.0);
        QCOMPARE(pill->height(), 24.0);

        QQuickItem *empty = create(u"VdSegmentedControl {}"_qs);
        QCOMPARE(empty->width(), 4.0);
        QCOMPARE(empty->height(), 28.0);
    }

    void dropdownRows()
    {
        Theme::shared().setAppearanceOverride(0);
        const Theme &t = Theme::shared();
        QQuickItem *host =
                create(u"Column {\n"
                       u"    property var log: []\n"
                       u"    function vdDismiss() { log = log.concat(['dismiss']) }\n"
                       u"    VdDropdownItem { objectName: 'row'; text: 'Opus';\n"
                       u"        onSelect: parent.log = parent.log.concat(['select']) }\n"
                       u"}"_qs);
        QVERIFY(host);
        auto *row = host->findChild<QQuickItem *>(u"row"_qs);
        QVERIFY(row);
        QVERIFY(sameColour(call(row, "fillFor", {true, true}), t.vdActiveBackground()));
        QVERIFY(sameColour(call(row, "fillFor", {false, true}), t.vdHoverBackground()));
        QCOMPARE(call(row, "fillFor", {false, false}).alpha(), 0);
        QCOMPARE(row->property("leftPadding").toReal(), 14.0);
        QCOMPARE(row->property("topPadding").toReal(), 9.0);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre(row));
        // The choice is applied before the menu closes, once.
        QCOMPARE(host->property("log").toStringList(), QStringList({u"select"_qs, u"dismiss"_qs}));
    }

    // Every VdMenu looks alike, whoever fills it: its own rows (VdMenuItem)
    // and the rows it makes for actions show the row under the keys as a
    // rounded fill inset from the menu's sides that stands out from the menu,
    // clearly so in the dark appearance, with every text of the row still
    // reading on it; a row's key stands whole at its trailing edge, past
    // its title, and is the key binding of its press, which runs it once
    // and closes the menu; and a menu opened at the window's corner stays
    // wholly inside the window, its edge in sight.
    void menuRowsReadAndStayInside_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("least");
        const QString own = u"VdMenuItem { text: 'Open'; onTriggered: host.ran += 1 }\n"
                            u"VdMenuSeparator {}\n"
                            u"VdMenuItem { text: 'Delete'; destructive: true }"_qs;
        const QString actions =
                u"Action { text: 'Open'; shortcut: 'Ctrl+O'; onTriggered: host.ran += 1 }\n"
                u"MenuSeparator {}\n"
                u"Action { text: 'Delete' }"_qs;
        const QString ctrlO = QKeySequence(u"Ctrl+O"_qs).toString(QKeySequence::NativeText);
        for (bool dark : {false, true}) {
            const double least = dark ? 1.5 : 1.15;
            QTest::addRow("its own rows, %s", dark ? "dark" : "light")
                    << dark << own << QString() << least;
            QTest::addRow("rows for actions, %s", dark ? "dark" : "light")
                    << dark << actions << ctrlO << least;
        }
    }
    void menuRowsReadAndStayInside()
    {
        QFETCH(bool, dark);
        QFETCH(QString, rows);
        QFETCH(QString, key);
        QFETCH(double, least);
        Theme::shared().setAppearanceOverride(dark ? 1 : 0);
        QAccessible::setActive(true);
        const auto restore = qScopeGuard([] {
            QAccessible::setActive(false);
            Theme::shared().setAppearanceOverride(-1);
        });
        QQuickItem *host = create(u"import QtQuick.Controls.Basic\n"
                                  u"Item { id: host; anchors.fill: parent\n"
                                  u"    property alias menu: menu\n"
                                  u"    property int ran: 0\n"
                                  u"    function openAt(x, y) { menu.popup(x, y) }\n"
                                  u"    VdMenu { id: menu; %1 } }"_qs.arg(rows));
        QVERIFY(host);
        auto *menu = host->property("menu").value<QObject *>();
        QVERIFY(menu);
        // Asked for at the window's bottom-right corner.
        QVERIFY(QMetaObject::invokeMethod(host, "openAt", Q_ARG(QVariant, 1398.0),
                                          Q_ARG(QVariant, 958.0)));
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
        auto *list = menu->property("contentItem").value<QQuickItem *>();
        QVERIFY(list);
        QQuickItem *box = list->parentItem();
        const QRectF inWindow = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        QVERIFY2(inWindow.right() <= m_window->width() - 4
                         && inWindow.bottom() <= m_window->height() - 4,
                 qPrintable(u"the menu ends at %1, %2"_qs.arg(inWindow.right())
                                    .arg(inWindow.bottom())));

        const QColor menuColour =
                colour(menu->property("background").value<QQuickItem *>(), "color");
        const auto rowAt = [menu](int index) {
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, row),
                                      Q_ARG(int, index));
            return row;
        };
        QVERIFY(QMetaObject::invokeMethod(menu, "highlightFirst"));
        QTRY_COMPARE_WITH_TIMEOUT(menu->property("currentIndex").toInt(), 0, 20000);
        // Each usable row under the keys in turn (the second is a separator).
        for (int index : {0, 2}) {
            menu->setProperty("currentIndex", index);
            QQuickItem *row = rowAt(index);
            QVERIFY(row && row->property("highlighted").toBool());
            auto *fill = row->property("background").value<QQuickItem *>();
            QVERIFY(fill);
            QCOMPARE(fill->objectName(), u"menuItemFill"_qs);
            QVERIFY2(fill->x() > 0 && fill->x() + fill->width() < row->width(),
                     "the highlight is not inset from the menu's sides");
            QVERIFY(fill->property("radius").toReal() > 0);
            const SrgbColor drawn = over(colour(fill, "color"), menuColour);
            const double ratio = contrastRatio(drawn, srgb(menuColour));
            QVERIFY2(ratio >= least,
                     qPrintable(u"row %1 stands out by %2 only"_qs.arg(index).arg(ratio)));

            auto *title = row->property("contentItem").value<QQuickItem *>();
            QVERIFY(title);
            QVERIFY2(!title->property("truncated").toBool(),
                     qPrintable(title->property("text").toString()));
            const double titleRatio =
                    contrastRatio(over(colour(title, "color"), drawn.toColor()), drawn);
            QVERIFY2(titleRatio >= 4.5,
                     qPrintable(u"row %1's title reads at %2:1"_qs.arg(index).arg(titleRatio)));
            auto *keyLabel = title->findChild<QQuickItem *>(u"menuItemShortcut"_qs);
            QVERIFY(keyLabel);
            const QString expected = index == 0 ? key : QString();
            QCOMPARE(row->property("shortcutText").toString(), expected);
            QCOMPARE(keyLabel->isVisible(), !expected.isEmpty());
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(row);
            QVERIFY(face && face->actionInterface());
            QCOMPARE(face->actionInterface()->actionNames().value(0),
                     QAccessibleActionInterface::pressAction());
            QCOMPARE(face->actionInterface()->keyBindingsForAction(
                             QAccessibleActionInterface::pressAction()),
                     expected.isEmpty() ? QStringList() : QStringList {expected});
            if (expected.isEmpty())
                continue;
            QCOMPARE(keyLabel->property("text").toString(), expected);
            const QRectF keyBox = keyLabel->mapRectToItem(
                    row, QRectF(0, 0, keyLabel->width(), keyLabel->height()));
            const double titleEnd = title->x() + title->property("leftPadding").toReal()
                    + title->property("contentWidth").toReal();
            QVERIFY2(
                    keyBox.left() >= titleEnd + 8
                            && keyBox.right()
                                    <= row->width() - row->property("rightPadding").toReal() + 0.5,
                    qPrintable(u"the key lies at %1 to %2, the title ends at %3 in a row %4 wide"_qs
                                       .arg(keyBox.left())
                                       .arg(keyBox.right())
                                       .arg(titleEnd)
                                       .arg(row->width())));
            const double keyRatio =
                    contrastRatio(over(colour(keyLabel, "color"), drawn.toColor()), drawn);
            QVERIFY2(keyRatio >= 4.5, qPrintable(u"the key reads at %1:1"_qs.arg(keyRatio)));
        }

        // Pressed by assistive technology, the first row runs once and the
        // menu closes.
        QAccessibleInterface *first = QAccessible::queryAccessibleInterface(rowAt(0));
        QVERIFY(first);
        first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), 20000);
        QCOMPARE(host->property("ran").toInt(), 1);
    }

    // Rows made as the menu opens (a row menu that builds its entries
    // then): opened from the keys, the first takes the keyboard once, as a
    // declared row does, so that a screen reader hears it once.
    void menuRowsMadeAsItOpensTakeTheKeyboardOnce()
    {
        QQuickItem *host = create(
                u"import QtQuick.Controls.Basic\n"
                u"Item { id: host; anchors.fill: parent\n"
                u"    property alias menu: menu\n"
                u"    property int changes: 0\n"
                u"    function open() { menu.popup(20, 20); menu.highlightFirst() }\n"
                u"    Component { id: row; VdMenuItem { onActiveFocusChanged: host.changes += 1 } "
                u"}\n"
                u"    VdMenu { id: menu\n"
                u"        onAboutToShow: { while (count > 0) takeItem(0).destroy()\n"
                u"            addItem(row.createObject(null, { text: 'Create in chat' }))\n"
                u"            addItem(row.createObject(null, { text: 'Create manually' })) } } }"_qs);
        QVERIFY(host);
        auto *menu = host->property("menu").value<QObject *>();
        QVERIFY(menu);
        for (int opening = 1; opening <= 2; ++opening) {
            host->setProperty("changes", 0);
            QVERIFY(QMetaObject::invokeMethod(host, "open"));
            QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
            QCOMPARE(menu->property("currentIndex").toInt(), 0);
            QCOMPARE(host->property("changes").toInt(), 1);
            QMetaObject::invokeMethod(menu, "close");
            QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), 20000);
        }
    }

    // The menu opens as large as its rows: each row spans the menu's width
    // and they stack without gaps inside the 4-point padding.
    void dropdownMenuIsSizedToItsRows_data()
    {
        QTest::addColumn<double>("minWidth");
        QTest::newRow("rows decide") << -1.0;
        QTest::newRow("minWidth wins") << 400.0;
    }

    void dropdownMenuIsSizedToItsRows()
    {
        QFETCH(double, minWidth);
        QQuickItem *dropdown = create(
                u"VdDropdown {\n"
                u"    x: 200; y: 100; text: 'Model'; minWidth: %1\n"
                u"    VdDropdownItem { text: 'Opus' }\n"
                u"    VdDropdownItem { text: 'A much longer model name'; isSelected: true }\n"
                u"    VdDropdownItem { text: 'Haiku' }\n"
                u"}"_qs.arg(minWidth));
        QVERIFY(dropdown);
        auto *menu = dropdown->property("menu").value<QObject *>();
        QVERIFY(menu);
        dropdown->setProperty("isPresented", true);
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
        auto *column = menu->property("contentItem").value<QQuickItem *>();
        QVERIFY(column);
        const QList<QQuickItem *> rows = column->childItems();
        QCOMPARE(rows.size(), 3);

        double widest = 0;
        double stacked = 0;
        for (QQuickItem *row : rows) {
            widest = qMax(widest, row->implicitWidth());
            QVERIFY(row->height() > 0);
            QCOMPARE(row->y(), stacked);
            stacked += row->height();
        }
        const double width = qMax(minWidth, widest);
        QVERIFY(widest > 100);
        QCOMPARE(menu->property("width").toReal(), width);
        QCOMPARE(menu->property("height").toReal(), stacked + 8);
        for (QQuickItem *row : rows) {
            QCOMPARE(row->x(), 0.0);
            QCOMPARE(row->width(), width);
        }
        QCOMPARE(column->height(), stacked);
        // Opens below the trigger, centred on it.
        QCOMPARE(menu->property("y").toReal(), dropdown->height() + 4);
        QCOMPARE(menu->property("x").toReal(), (dropdown->width() - width) / 2);

        dropdown->setProperty("isPresented", false);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), 20000);
    }

    // Where a menu goes: the side asked for when it fits, else the opposite
    // side when that fits or has more room, cut to that room; along the
    // other axis centred on the trigger and kept 8 from the window's edge.
    void dropdownPlacement_data()
    {
        using Edge = DropdownPlacement::Edge;
        QTest::addColumn<QRectF>("trigger");
        QTest::addColumn<QSizeF>("menu");
        QTest::addColumn<int>("preferred");
        QTest::addColumn<int>("edge");
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<double>("room");
        const QRectF middle(400, 300, 100, 30);
        const QSizeF menu(220, 100);
        QTest::newRow("below, room enough")
                << middle << menu << int(Edge::bottom) << int(Edge::bottom) << QPointF(-60, 34)
                << 1000.0 - 8 - 334;
        QTest::newRow("above, room enough") << middle << menu << int(Edge::top) << int(Edge::top)
                                            << QPointF(-60, -104) << 300.0 - 12;
        // A composer at the foot of the window: the menu goes up.
        QTest::newRow("no room below flips up")
                << QRectF(400, 940, 100, 30) << menu << int(Edge::bottom) << int(Edge::top)
                << QPointF(-60, -104) << 928.0;
        QTest::newRow("no room above flips down")
                << QRectF(400, 20, 100, 30) << menu << int(Edge::top) << int(Edge::bottom)
                << QPointF(-60, 34) << 1000.0 - 8 - 54;
        // Neither side holds it: the larger room, and the menu is cut to it.
        QTest::newRow("neither fits, more room above")
                << QRectF(400, 600, 100, 30) << QSizeF(220, 800) << int(Edge::bottom)
                << int(Edge::top) << QPointF(-60, -592) << 588.0;
        QTest::newRow("neither fits, more room below stays")
                << QRectF(400, 300, 100, 30) << QSizeF(220, 800) << int(Edge::bottom)
                << int(Edge::bottom) << QPointF(-60, 34) << 658.0;
        // Pushed back inside the window on the other axis.
        QTest::newRow("near the right edge")
                << QRectF(1500, 940, 90, 30) << menu << int(Edge::bottom) << int(Edge::top)
                << QPointF(1600 - 8 - 220 - 1500, -104) << 928.0;
        QTest::newRow("near the left edge") << QRectF(2, 300, 40, 30) << menu << int(Edge::bottom)
                                            << int(Edge::bottom) << QPointF(6, 34) << 658.0;
        QTest::newRow("beside, flips to the other side")
                << QRectF(1400, 300, 100, 30) << menu << int(Edge::trailing) << int(Edge::leading)
                << QPointF(-224, -35) << 1388.0;
        QTest::newRow("beside, near the bottom edge")
                << QRectF(100, 960, 100, 30) << menu << int(Edge::trailing) << int(Edge::trailing)
                << QPointF(104, 1000 - 8 - 100 - 960) << 1600.0 - 8 - 204;
    }
    void dropdownPlacement()
    {
        QFETCH(QRectF, trigger);
        QFETCH(QSizeF, menu);
        QFETCH(int, preferred);
        const DropdownPlacement placement = DropdownPlacement::place(
                trigger, menu, QSizeF(1600, 1000), DropdownPlacement::Edge(preferred));
        QTEST(int(placement.edge), "edge");
        QTEST(placement.position, "position");
        QTEST(placement.room, "room");
    }

    // In a window: a dropdown at the foot of the window opens upward and
    // stays inside the window; Escape closes it and the focus goes back.
    // Rows made from a model when the menu first opens are in its size when
    // its place is worked out.
    void dropdownOpensWhereItFitsAndEscapeCloses_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("madeAtOpening");
        QTest::newRow("rows as children")
                << u"VdDropdownItem { text: 'Opus' }\n"
                   u"VdDropdownItem { text: 'A much longer model name' }\n"_qs
                << false;
        QTest::newRow("rows made at the first opening")
                << u"Repeater {\n"
                   u"    model: dropdown.hasOpened ? ['Opus', 'A much longer model name'] : []\n"
                   u"    delegate: VdDropdownItem { required property string modelData;\n"
                   u"                               objectName: 'row'; text: modelData }\n"
                   u"}\n"_qs
                << true;
    }
    void dropdownOpensWhereItFitsAndEscapeCloses()
    {
        QFETCH(QString, rows);
        QFETCH(bool, madeAtOpening);
        QQuickItem *host = create(
                u"Item {\n"
                u"    width: 1400; height: 960\n"
                u"    TextInput { objectName: 'editor'; width: 100; height: 20; focus: true }\n"
                u"    VdDropdown {\n"
                u"        id: dropdown\n"
                u"        objectName: 'dropdown'; x: 1330; y: 920; text: 'Model'\n"_qs
                + rows
                + u"    }\n"
                  u"}"_qs);
        QVERIFY(host);
        auto *editor = host->findChild<QQuickItem *>(u"editor"_qs);
        auto *dropdown = host->findChild<QQuickItem *>(u"dropdown"_qs);
        QVERIFY(editor && dropdown);
        const auto madeRows = [&] {
            // The menu's rows live in the popup, outside the host's items.
            auto *column = dropdown->property("menu")
                                   .value<QObject *>()
                                   ->property("contentItem")
                                   .value<QQuickItem *>();
            const QList<QQuickItem *> items = column->childItems();
            return std::count_if(items.begin(), items.end(), [](const QQuickItem *item) {
                return item->objectName() == u"row";
            });
        };
        if (madeAtOpening)
            QCOMPARE(madeRows(), 0);
        editor->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasActiveFocus(), 20000);
        auto *menu = dropdown->property("menu").value<QObject *>();
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre(dropdown));
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
        if (madeAtOpening)
            QCOMPARE(madeRows(), 2);
        QCOMPARE(dropdown->property("openEdge").toInt(), 0); // TopEdge
        const double menuWidth = menu->property("width").toReal();
        const double menuHeight = menu->property("height").toReal();
        // Two rows and the padding, whichever way the rows were made.
        QVERIFY2(menuHeight > 60, qPrintable(QString::number(menuHeight)));
        const QPointF topLeft = dropdown->mapToScene(
                QPointF(menu->property("x").toReal(), menu->property("y").toReal()));
        QCOMPARE(topLeft.y() + menuHeight, dropdown->mapToScene(QPointF(0, 0)).y() - 4);
        QVERIFY2(topLeft.x() >= 8 && topLeft.x() + menuWidth <= m_window->width() - 8,
                 qPrintable(u"%1 + %2"_qs.arg(topLeft.x()).arg(menuWidth)));
        QVERIFY(!editor->hasActiveFocus());

        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), 20000);
        QVERIFY(!dropdown->property("isPresented").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasActiveFocus(), 20000);

        // With room below it opens below, as asked.
        dropdown->setY(100);
        dropdown->setProperty("isPresented", true);
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
        QCOMPARE(dropdown->property("openEdge").toInt(), 2); // BottomEdge
        QCOMPARE(menu->property("y").toReal(), dropdown->height() + 4);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!dropdown->property("isPresented").toBool(), 20000);
    }

    // A menu opened while its trigger is scrolled out of sight (a screen
    // reader opens any control it lists) brings the trigger into view first
    // and opens beside it, inside the window; one in sight scrolls nothing.
    void dropdownOutOfSightComesIntoViewToOpen_data()
    {
        QTest::addColumn<double>("triggerY");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("below the view") << 1500.0 << true;
        QTest::newRow("in sight") << 100.0 << false;
    }

    void dropdownOutOfSightComesIntoViewToOpen()
    {
        QFETCH(double, triggerY);
        QFETCH(bool, scrolls);
        QQuickItem *host = create(
                u"Flickable {\n"
                u"    width: 600; height: 500; contentHeight: 2000; clip: true\n"
                u"    VdDropdown {\n"
                u"        objectName: 'dropdown'; x: 200; y: %1; text: 'Model'; picksValue: true\n"
                u"        VdDropdownItem { text: 'Opus' }\n"
                u"        VdDropdownItem { text: 'Haiku' }\n"
                u"    }\n"
                u"}"_qs.arg(triggerY));
        QVERIFY(host);
        auto *dropdown = host->findChild<QQuickItem *>(u"dropdown"_qs);
        QVERIFY(dropdown);
        auto *menu = dropdown->property("menu").value<QObject *>();
        QVERIFY(menu);
        dropdown->setProperty("isPresented", true);
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
        QCOMPARE(host->property("contentY").toReal() > 0, scrolls);
        const QRectF view = host->mapRectToScene(QRectF(0, 0, host->width(), host->height()));
        const QRectF trigger =
                dropdown->mapRectToScene(QRectF(0, 0, dropdown->width(), dropdown->height()));
        QVERIFY2(view.contains(trigger), qPrintable(u"%1 in %2"_qs.arg(trigger.y()).arg(view.y())));
        auto *popupItem = menu->property("contentItem").value<QQuickItem *>()->parentItem();
        QVERIFY(popupItem);
        const QRectF opened =
                popupItem->mapRectToScene(QRectF(0, 0, popupItem->width(), popupItem->height()));
        QVERIFY2(QRectF(0, 0, m_window->width(), m_window->height()).contains(opened),
                 qPrintable(u"%1,%2 %3x%4"_qs.arg(opened.x())
                                    .arg(opened.y())
                                    .arg(opened.width())
                                    .arg(opened.height())));
        dropdown->setProperty("isPresented", false);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), 20000);
    }

    // The control with the keyboard stays in sight while the page's layout
    // moves it (a section above that grows as its data arrives), also when
    // that happens frames after the key; once the person scrolls the view
    // themselves (a flick of the wheel or a drag, or the scroll bar, which
    // moves the view without a flick) it stays where they put it.
    void keyboardControlStaysInSightAsTheLayoutMoves_data()
    {
        QTest::addColumn<bool>("byScrollBar");
        QTest::newRow("wheel or drag") << false;
        QTest::newRow("scroll bar") << true;
    }
    void keyboardControlStaysInSightAsTheLayoutMoves()
    {
        QFETCH(bool, byScrollBar);
        QQuickItem *host =
                create(u"Flickable {\n"
                       u"    width: 400; height: 300; clip: true\n"
                       u"    contentHeight: column.height\n"
                       u"    Column {\n"
                       u"        id: column\n"
                       u"        Rectangle { objectName: 'above'; width: 400; height: 100 }\n"
                       u"        VdButton { objectName: 'button'; text: 'Buy' }\n"
                       u"        Rectangle { width: 400; height: 2000 }\n"
                       u"    }\n"
                       u"}"_qs);
        QVERIFY(host);
        auto *above = host->findChild<QQuickItem *>(u"above"_qs);
        auto *button = host->findChild<QQuickItem *>(u"button"_qs);
        QVERIFY(above && button);
        m_window->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActive(), 20000);
        m_window->contentItem()->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(m_window->activeFocusItem(), button);
        QCOMPARE(host->property("contentY").toReal(), 0.0);
        const auto inSight = [&] {
            return QRectF(0, 0, host->width(), host->height())
                    .contains(button->mapRectToItem(host, button->boundingRect()));
        };
        for (const qreal grown : {600.0, 1200.0}) {
            above->setHeight(grown);
            // The column places the button a frame later.
            QTRY_COMPARE_WITH_TIMEOUT(button->y(), grown, 20000);
            QTRY_VERIFY2_WITH_TIMEOUT(inSight(), qPrintable(QString::number(grown)), 20000);
        }
        // The person scrolls back to the top: the next growth leaves the view there.
        if (byScrollBar)
            host->setProperty("contentY", 0.0);
        else
            QMetaObject::invokeMethod(host, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, 4000));
        QTRY_VERIFY_WITH_TIMEOUT(!host->property("moving").toBool(), 20000);
        const qreal placed = host->property("contentY").toReal();
        above->setHeight(1500);
        QTRY_COMPARE_WITH_TIMEOUT(button->y(), 1500.0, 20000);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(host->property("contentY").toReal(), placed);
        QCOMPARE(m_window->activeFocusItem(), button);
    }

    // A text field taller than the page's view (a long prompt among the
    // page's other fields): the keyboard coming to it shows its caret, not
    // its far end, and the view follows the caret as the person writes and
    // moves it, also after they scrolled away.
    void tallTextShowsItsCaret()
    {
        QQuickItem *host = create(u"Flickable {\n"
                                  u"    width: 400; height: 300; clip: true\n"
                                  u"    contentHeight: column.height\n"
                                  u"    Column {\n"
                                  u"        id: column\n"
                                  u"        Rectangle { width: 400; height: 200 }\n"
                                  u"        VdTextArea {\n"
                                  u"            objectName: 'prompt'; width: 400\n"
                                  u"            text: Array(40).fill('line').join('\\n')\n"
                                  u"        }\n"
                                  u"        Rectangle { width: 400; height: 600 }\n"
                                  u"    }\n"
                                  u"}"_qs);
        QVERIFY(host);
        auto *prompt = host->findChild<QQuickItem *>(u"prompt"_qs);
        QVERIFY(prompt);
        QVERIFY(prompt->height() > 2 * host->height());
        const auto caretShows = [&] {
            const QRectF caret = prompt->property("cursorRectangle").toRectF();
            return QRectF(0, 0, host->width(), host->height())
                    .contains(prompt->mapRectToItem(host, caret));
        };
        m_window->requestActivate();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActive(), 20000);
        m_window->contentItem()->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(m_window->activeFocusItem(), prompt);
        QTRY_VERIFY_WITH_TIMEOUT(caretShows(), 20000);
        // To the end, and a new line written there.
        QTest::keyClick(m_window.get(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        for (const char letter : {'m', 'o', 'r', 'e'})
            QTest::keyClick(m_window.get(), letter);
        QTRY_VERIFY_WITH_TIMEOUT(caretShows(), 20000);
        // Scrolled back to the top, then a letter typed: back at the caret.
        host->setProperty("contentY", 0.0);
        QVERIFY(!caretShows());
        QTest::keyClick(m_window.get(), 'x');
        QTRY_VERIFY_WITH_TIMEOUT(caretShows(), 20000);
    }

    // The confirmation, or a sheet that asks the same, opens with the
    // keyboard on Cancel (not on the dialog, where a screen reader reads no
    // answer, nor on the destructive one); Escape closes it, whatever had the
    // focus when it opened, and the focus goes back there.
    // A picker whose host applies the choice once the row's click is over
    // (as the settings do): as the keyboard comes back to the trigger, the
    // trigger already reads the value chosen, not the one before.
    void pickerReadsTheChosenValueAsTheKeyboardComesBack()
    {
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        QQuickItem *host = create(
                u"Item {\n"
                u"    width: 600; height: 400\n"
                u"    property string value: 'Vantor'\n"
                u"    VdDropdown {\n"
                u"        objectName: 'picker'; x: 20; y: 20\n"
                u"        picksValue: true; Accessible.name: 'Color Style'; text: parent.value\n"
                u"        Repeater {\n"
                u"            model: ['Vantor', 'Nord']\n"
                u"            delegate: VdDropdownItem {\n"
                u"                required property string modelData\n"
                u"                text: modelData; isSelected: host.value === modelData\n"
                u"                onSelect: { const v = modelData; Qt.callLater(() => host.value = "
                u"v) }\n"
                u"            }\n"
                u"        }\n"
                u"    }\n"
                u"    id: host\n"
                u"}"_qs);
        QVERIFY(host);
        auto *picker = host->findChild<QQuickItem *>(u"picker"_qs);
        QVERIFY(picker);
        QVERIFY(QMetaObject::invokeMethod(picker, "focusTrigger",
                                          Q_ARG(QVariant, Qt::TabFocusReason)));
        QQuickItem *trigger = m_window->activeFocusItem();
        QVERIFY(trigger);
        // What a screen reader reads of each control the keyboard lands on, as it lands.
        QStringList read;
        auto watch = connect(m_window.get(), &QQuickWindow::activeFocusItemChanged, this, [&] {
            QQuickItem *now = m_window->activeFocusItem();
            QAccessibleInterface *face = now ? QAccessible::queryAccessibleInterface(now) : nullptr;
            if (face)
                read.append(face->text(QAccessible::Name) + u": "_qs
                            + face->text(QAccessible::Description));
        });
        auto unwatch = qScopeGuard([&] { disconnect(watch); });
        auto *menu = picker->property("menu").value<QObject *>();
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 20000);
        QTest::keyClick(m_window.get(), Qt::Key_Down);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->activeFocusItem(), trigger, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!menu->property("visible").toBool(), 20000);
        QCOMPARE(host->property("value").toString(), u"Nord"_qs);
        QCOMPARE(read.last(), u"Color Style: Nord"_qs);
        QVERIFY2(!read.contains(u"Color Style: Vantor"_qs), qPrintable(read.join(u"; "_qs)));
    }

    // A click on a row of a list moves the keyboard there, from another
    // row or a button, with its ring, so the ring never stays on the row
    // left; text being typed keeps the keyboard.
    void clickOnARowTakesTheKeyboard_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("takes");
        QTest::newRow("from another row") << u"first"_qs << true;
        QTest::newRow("from a button") << u"button"_qs << true;
        QTest::newRow("from a field being typed in") << u"field"_qs << false;
    }
    void clickOnARowTakesTheKeyboard()
    {
        QFETCH(QString, from);
        QFETCH(bool, takes);
        QQuickItem *host = create(
                u"import QtQuick.Controls.Basic\n"
                u"Column {\n"
                u"    x: 20; y: 20; width: 300; spacing: 8\n"
                u"    property int opened: 0\n"
                u"    VdClickable { objectName: 'first'; width: 300; height: 30\n"
                u"        accessibleRole: Accessible.ListItem; accessibleName: 'Projects' }\n"
                u"    VdClickable { objectName: 'second'; width: 300; height: 30\n"
                u"        accessibleRole: Accessible.ListItem; accessibleName: 'Schedules'\n"
                u"        onClicked: parent.opened++ }\n"
                u"    VdButton { objectName: 'button'; text: 'New Task' }\n"
                u"    TextField { objectName: 'field'; width: 200 }\n"
                u"}"_qs);
        QVERIFY(host);
        auto *source = host->findChild<QQuickItem *>(from);
        auto *second = host->findChild<QQuickItem *>(u"second"_qs);
        QVERIFY(source && second);
        source->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(source->hasActiveFocus());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre(second));
        QTRY_COMPARE_WITH_TIMEOUT(host->property("opened").toInt(), 1, 20000);
        QCOMPARE(second->hasActiveFocus(), takes);
        QCOMPARE(source->hasActiveFocus(), !takes);
        // The ring is drawn round the row that has the keyboard, and only there.
        const auto ringShown = [](QQuickItem *row) {
            for (QQuickItem *child : row->childItems())
                if (child->property("targetRadius").isValid() && child->property("gap").isValid())
                    return child->isVisible();
            return false;
        };
        QCOMPARE(ringShown(second), takes);
        if (from == u"first")
            QVERIFY(!ringShown(source));
    }

    // A tooltip stays within bounds, however long its text (a title of
    // thousands of characters): at most so wide, at most so many lines.
    void tooltipIsBounded()
    {
        QQuickItem *host = create(u"import QtQuick.Controls.Basic\n"
                                  u"Item {\n"
                                  u"    width: 1400; height: 960\n"
                                  u"    readonly property var tip: owner.ToolTip.toolTip\n"
                                  u"    property bool showsTip: false\n"
                                  u"    VdToolTipBounds {}\n"
                                  u"    Item { id: owner; objectName: 'owner'; x: 600; y: 400\n"
                                  u"        width: 100; height: 20\n"
                                  u"        ToolTip.text: 'A long title '.repeat(400)\n"
                                  u"        ToolTip.visible: parent.showsTip }\n"
                                  u"}"_qs);
        QVERIFY(host);
        auto *owner = host->findChild<QQuickItem *>(u"owner"_qs);
        QVERIFY(owner);
        auto *tip = host->property("tip").value<QObject *>();
        QVERIFY(tip);
        host->setProperty("showsTip", true);
        QTRY_VERIFY_WITH_TIMEOUT(tip->property("opened").toBool(), 20000);
        const qreal width = tip->property("width").toReal();
        const qreal height = tip->property("height").toReal();
        QVERIFY2(width > 100 && width <= 420 + 2 * 6 + 1, qPrintable(QString::number(width)));
        QVERIFY2(height > 20 && height < 240, qPrintable(QString::number(height)));
        // Its words are drawn inside it, over its background.
        auto *label = tip->property("contentItem").value<QQuickItem *>();
        auto *background = tip->property("background").value<QQuickItem *>();
        QVERIFY(label && background);
        QCOMPARE(label->parentItem(), background->parentItem());
        QVERIFY(label->property("text").toString().startsWith(u"A long title"_qs));
        host->setProperty("showsTip", false);
    }

    void confirmAlertClosesOnEscape_data()
    {
        QTest::addColumn<QString>("popup");
        QTest::newRow("confirmation") << u"VdConfirmAlert { objectName: 'alert'; heading: "
                                         u"'Delete?'; confirmText: 'Delete' }"_qs;
        QTest::newRow("sheet") << u"VdSheet { objectName: 'alert'; accessibleName: 'Remove?'\n"
                                  u"    contentItem: Row {\n"
                                  u"        VdButton { objectName: 'alertCancel'; variant: "
                                  u"VdButton.Ghost; text: 'Cancel' }\n"
                                  u"        VdButton { objectName: 'alertConfirm'; variant: "
                                  u"VdButton.Destructive; text: 'Remove' }\n"
                                  u"    }\n"
                                  u"}"_qs;
    }
    void confirmAlertClosesOnEscape()
    {
        QFETCH(QString, popup);
        QQuickItem *host = create(
                u"Item {\n"
                u"    width: 800; height: 600\n"
                u"    TextInput { objectName: 'editor'; width: 100; height: 20; focus: true }\n"_qs
                + popup + u"\n}"_qs);
        QVERIFY(host);
        auto *editor = host->findChild<QQuickItem *>(u"editor"_qs);
        auto *alert = host->findChild<QObject *>(u"alert"_qs);
        QVERIFY(editor && alert);
        editor->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(editor->hasActiveFocus(), 20000);
        // Opened again, the popup gives Cancel the keyboard back itself, for
        // no reason of the keys': its ring shows as the first time; left on
        // the destructive answer, it does not give that the keyboard back.
        for (int opening = 1; opening <= 3; ++opening) {
            QMetaObject::invokeMethod(alert, "open");
            QTRY_VERIFY_WITH_TIMEOUT(alert->property("opened").toBool(), 20000);
            QTRY_VERIFY2_WITH_TIMEOUT(
                    m_window->activeFocusItem()
                            && m_window->activeFocusItem()->objectName() == u"alertCancel"_qs
                            && m_window->activeFocusItem()->property("visualFocus").toBool(),
                    qPrintable(u"opening %1"_qs.arg(opening)), 20000);
            if (opening == 2) {
                QTest::keyClick(m_window.get(), Qt::Key_Tab);
                QTRY_COMPARE_WITH_TIMEOUT(m_window->activeFocusItem()->objectName(),
                                          u"alertConfirm"_qs, 20000);
            }
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!alert->property("visible").toBool(), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(editor->hasActiveFocus(), 20000);
        }
    }

    // An alert open while the appearance changes redraws its message in the
    // new appearance's text colour, as one opened afterwards draws it: a
    // message left in the old colour is unreadable on the new card.
    void alertFollowsAppearanceWhileOpen_data()
    {
        QTest::addColumn<bool>("startDark");
        QTest::newRow("light to dark") << false;
        QTest::newRow("dark to light") << true;
    }
    void alertFollowsAppearanceWhileOpen()
    {
        QFETCH(bool, startDark);
        Theme::shared().setAppearanceOverride(startDark ? 1 : 0);
        const auto restore = qScopeGuard([] { Theme::shared().setAppearanceOverride(-1); });
        QQuickItem *host =
                create(u"import QtQuick.Controls\n"
                       u"Item {\n"
                       u"    width: 800; height: 600\n"
                       u"    VdAlertDialog {\n"
                       u"        width: 400\n"
                       u"        objectName: 'alert'; title: 'Unsaved Changes'\n"
                       u"        Label { objectName: 'message'; text: 'Discard them?' }\n"
                       u"        footer: VdAlertButtons { VdButton { text: 'Cancel' } }\n"
                       u"    }\n"
                       u"}"_qs);
        QVERIFY(host);
        auto *alert = host->findChild<QObject *>(u"alert"_qs);
        QVERIFY(alert);
        QVERIFY(QMetaObject::invokeMethod(alert, "open"));
        QTRY_VERIFY_WITH_TIMEOUT(alert->property("opened").toBool(), 20000);
        auto *message = alert->findChild<QQuickItem *>(u"message"_qs);
        QVERIFY(message);
        QCOMPARE(colour(message, "color").rgba(), Theme::shared().vdTextPrimary().rgba());
        Theme::shared().setAppearanceOverride(startDark ? 0 : 1);
        QCOMPARE(Theme::shared().isDark(), !startDark);
        QTRY_COMPARE_WITH_TIMEOUT(colour(message, "color").rgba(),
                                  Theme::shared().vdTextPrimary().rgba(), 20000);
        QVERIFY(QMetaObject::invokeMethod(alert, "close"));
    }

    // Every kind of control takes the keyboard the same way: Tab reaches it,
    // the one focus ring shows round it in the accent colour, standing out
    // from the surface in both appearances, Space, Return and Enter press it,
    // and assistive technology reads its role and name and can press it. Tab
    // passes a dimmed one by, and nothing presses it.
    void keyboardReachesAndPresses_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dark");
        const QList<std::tuple<const char *, QString, QAccessible::Role, QString>> kinds = {
                {"button", u"VdButton { text: 'Save'; onClicked: presses++ }"_qs,
                 QAccessible::Button, u"Save"_qs},
                {"icon button",
                 u"VdButton { variant: VdButton.Icon; width: 28; height: 28; ToolTip.text: "
                 u"'Close'; onClicked: presses++ }"_qs,
                 QAccessible::Button, u"Close"_qs},
                {"drawn row",
                 u"VdClickable { width: 160; height: 30; accessibleRole: Accessible.ListItem; "
                 u"accessibleName: 'Home'; onClicked: presses++ }"_qs,
                 QAccessible::ListItem, u"Home"_qs},
                {"switch", u"VdSwitch { text: 'Show Island'; onClicked: presses++ }"_qs,
                 QAccessible::CheckBox, u"Show Island"_qs},
                {"segment",
                 u"VdSegmentedControl { options: FixedOptionListModel { values: ['0', '1']; "
                 u"titles: ['Light', 'Dark'] }\n onActivated: presses++ }"_qs,
                 QAccessible::RadioButton, u"Light"_qs},
        };
        for (const auto &[kind, qml, role, name] : kinds)
            for (bool dark : {false, true})
                QTest::addRow("%s %s", kind, dark ? "dark" : "light")
                        << qml << int(role) << name << dark;
    }
    void keyboardReachesAndPresses()
    {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(bool, dark);
        Theme::shared().setAppearanceOverride(dark ? 1 : 0);
        // As with a screen reader listening: the controls make their
        // accessible side only then.
        QAccessible::setActive(true);
        const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
        QQuickItem *host =
                create(u"import QtQuick.Controls\n"
                       u"Rectangle {\n"
                       u"    width: 600; height: 200; color: Theme.vdSurface\n"
                       u"    property int presses: 0\n"
                       // A sheet's default action on Return, as forms have.
                       u"    property int defaults: 0\n"
                       u"    Shortcut { sequences: ['Return', 'Enter']; onActivated: defaults++ }\n"
                       u"    Item { objectName: 'before'; activeFocusOnTab: true; focus: true }\n"
                       u"    Item { objectName: 'holder'; x: 100; y: 80; width: 300; height: 60\n"
                       u"        %1\n"
                       u"    }\n"
                       u"    Item { objectName: 'after'; activeFocusOnTab: true }\n"
                       u"}"_qs.arg(control));
        QVERIFY(host);
        auto *before = host->findChild<QQuickItem *>(u"before"_qs);
        auto *after = host->findChild<QQuickItem *>(u"after"_qs);
        auto *holder = host->findChild<QQuickItem *>(u"holder"_qs);
        QVERIFY(before && after && holder && holder->childItems().size() == 1);
        before->forceActiveFocus();
        QTRY_VERIFY_WITH_TIMEOUT(before->hasActiveFocus(), 20000);
        const QImage unfocused = m_window->grabWindow();

        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QQuickItem *focused = m_window->activeFocusItem();
        QVERIFY(focused && holder->isAncestorOf(focused));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focused);
        QVERIFY(face);
        QCOMPARE(int(face->role()), role);
        QCOMPARE(face->text(QAccessible::Name), name);
        QVERIFY(face->state().focusable && !face->state().disabled);
        QAccessibleActionInterface *actions = face->actionInterface();
        QVERIFY(actions);
        const QStringList offered = actions->actionNames();
        const QString press = offered.contains(QAccessibleActionInterface::pressAction())
                ? QAccessibleActionInterface::pressAction()
                : QAccessibleActionInterface::toggleAction();
        QVERIFY2(offered.contains(press), qPrintable(offered.join(u", ")));

        // The ring: shown now, drawn in the accent colour, apart from the surface.
        QQuickItem *ring = nullptr;
        const std::function<void(QQuickItem *)> look = [&](QQuickItem *item) {
            if (QByteArray(item->metaObject()->className()).startsWith("VdFocusRing")
                && item->isVisible())
                ring = item;
            for (QQuickItem *child : item->childItems())
                look(child);
        };
        look(focused);
        QVERIFY2(ring, "no focus ring shows round the focused control");
        const Theme &t = Theme::shared();
        const QRectF box = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
        // The middle of the ring's top edge, one pixel into its two-pixel line.
        const QPoint onRing(int(box.center().x()), int(box.top()) + 1);
        const auto pixel = [](const QImage &image, QPoint at) {
            const qreal scale = image.devicePixelRatio();
            return image.pixelColor(int(at.x() * scale), int(at.y() * scale));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
                sameColour(pixel(m_window->grabWindow(), onRing), t.vdAccent()),
                qPrintable(describe(pixel(m_window->grabWindow(), onRing), t.vdAccent())), 20000);
        const QColor surface = pixel(unfocused, onRing);
        QVERIFY2(sameColour(surface, t.vdSurface()), qPrintable(describe(surface, t.vdSurface())));
        const auto luminance = [](const QColor &c) {
            const auto channel = [](float v) {
                return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
            };
            return 0.2126f * channel(c.redF()) + 0.7152f * channel(c.greenF())
                    + 0.0722f * channel(c.blueF());
        };
        const float ringLight = luminance(t.vdAccent());
        const float surfaceLight = luminance(surface);
        const float contrast = (std::max(ringLight, surfaceLight) + 0.05f)
                / (std::min(ringLight, surfaceLight) + 0.05f);
        QVERIFY2(contrast >= 3.0f,
                 qPrintable(u"the ring's contrast with the surface is %1"_qs.arg(contrast)));

        // Return presses the control with the keyboard, not what a shortcut
        // on Return around it does (Return on Cancel cancels).
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(m_window.get(), key);
        QCOMPARE(host->property("presses").toInt(), 3);
        QCOMPARE(host->property("defaults").toInt(), 0);
        QTest::keyClick(m_window.get(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(host->property("presses").toInt(), 4);
        QCOMPARE(host->property("defaults").toInt(), 0);
        QVERIFY(focused->hasActiveFocus());
        actions->doAction(press);
        QCOMPARE(host->property("presses").toInt(), 5);

        // Dimmed: read as not enabled and not focusable; Tab goes from the
        // item before to the one after, and neither a key nor assistive
        // technology presses it.
        holder->childItems().first()->setEnabled(false);
        QVERIFY(face->state().disabled);
        QVERIFY(!face->state().focusable);
        before->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        QCOMPARE(m_window->activeFocusItem(), after);
        actions->doAction(press);
        QCOMPARE(host->property("presses").toInt(), 5);
        holder->childItems().first()->setEnabled(true);
        QVERIFY(!face->state().disabled);
    }

    // A control that has the keyboard goes from sight, itself or with what
    // holds it: it lets the keyboard go without a word from Qt, the window's
    // focus keeper puts the keyboard on the control beside it that shows
    // (after it: a segmented control is one Tab stop), and Tab passes it by
    // while it is hidden. A drawn control that comes to
    // do nothing while it has the keyboard keeps it, quietly, and Tab passes
    // it by.
    void hidingTheFocusedControlHandsTheKeyboardOn_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("change");
        // Where the keyboard is then: "after", "before", or "" for on the
        // control still.
        QTest::addColumn<QString>("lands");
        const QList<std::tuple<const char *, QString, QString>> kinds = {
                {"button", u"VdButton { text: 'Save' }"_qs, u"after"_qs},
                {"drawn row",
                 u"VdClickable { width: 160; height: 30; accessibleRole: Accessible.ListItem; "
                 u"accessibleName: 'Home' }"_qs,
                 u"after"_qs},
                {"switch", u"VdSwitch { text: 'Show Island' }"_qs, u"after"_qs},
                {"segment",
                 u"VdSegmentedControl { options: FixedOptionListModel { values: ['0', '1']; "
                 u"titles: ['Light', 'Dark'] } }"_qs,
                 u"after"_qs},
        };
        for (const auto &[kind, qml, lands] : kinds) {
            QTest::addRow("%s hidden", kind) << qml << u"hide"_qs << lands;
            QTest::addRow("%s hidden with its holder", kind) << qml << u"hideHolder"_qs << lands;
        }
        QTest::addRow("drawn row doing nothing")
                << u"VdClickable { width: 160; height: 30; accessibleName: 'Home' }"_qs
                << u"inactive"_qs << QString();
    }
    void hidingTheFocusedControlHandsTheKeyboardOn()
    {
        QFETCH(QString, control);
        QFETCH(QString, change);
        QFETCH(QString, lands);
        // A window of its own: the focus keeper stays with the window it
        // watches.
        QQuickWindow window;
        window.resize(600, 200);
        window.show();
        keepFocusShowing(&window);
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        std::unique_ptr<QQuickItem> host(vantor::test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.Design\n"
                u"Item {\n"
                u"    width: 600; height: 200\n"
                u"    Item { objectName: 'before'; width: 10; height: 10; activeFocusOnTab: true "
                u"}\n"
                u"    Item { objectName: 'holder'; x: 100; y: 80; width: 300; height: 60\n"
                u"        %1\n"
                u"    }\n"
                u"    Item { objectName: 'after'; x: 500; width: 10; height: 10\n"
                u"           activeFocusOnTab: true }\n"
                u"}"_qs.arg(control),
                window.contentItem()));
        QVERIFY(host);
        auto *before = host->findChild<QQuickItem *>(u"before"_qs);
        auto *after = host->findChild<QQuickItem *>(u"after"_qs);
        auto *holder = host->findChild<QQuickItem *>(u"holder"_qs);
        QVERIFY(before && after && holder && holder->childItems().size() == 1);
        QQuickItem *shown = holder->childItems().first();
        before->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Tab);
        QQuickItem *focused = window.activeFocusItem();
        QVERIFY(focused && holder->isAncestorOf(focused));

        if (change == u"hide")
            shown->setVisible(false);
        else if (change == u"hideHolder")
            holder->setVisible(false);
        else
            shown->setProperty("actionable", false);
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
        if (lands.isEmpty())
            QVERIFY(focused->hasActiveFocus());
        else
            QTRY_COMPARE_WITH_TIMEOUT(window.activeFocusItem(), lands == u"after" ? after : before,
                                      20000);
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));

        // Tab passes it by now, both ways.
        before->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Tab);
        QCOMPARE(window.activeFocusItem(), after);
        QTest::keyClick(&window, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(window.activeFocusItem(), before);
    }

    // The label, a 10-point gap, then the 32 x 18 track at the right edge.
    void switchLaysOutLabelAndTrack()
    {
        QQuickItem *toggle = create(u"VdSwitch { text: 'Keep awake' }"_qs);
        QVERIFY(toggle);
        auto *indicator = toggle->property("indicator").value<QQuickItem *>();
        auto *label = toggle->property("contentItem").value<QQuickItem *>();
        QVERIFY(indicator && label);
        QCOMPARE(indicator->width(), 32.0);
        QCOMPARE(toggle->width(), label->implicitWidth() + 10 + 32);
        QCOMPARE(indicator->x(), toggle->width() - 32);
        QCOMPARE(indicator->x() - (label->x() + label->width()), 10.0);
        QCOMPARE(label->width(), label->implicitWidth());

        QQuickItem *bare = create(u"VdSwitch {}"_qs);
        QCOMPARE(bare->width(), 32.0);
        QCOMPARE(bare->height(), 18.0);
    }

    // The animated mark animates only while it shows: a running animation
    // keeps its window drawing frames even for a hidden mark (a hidden empty
    // state of the shell kept the idle window at sixty frames a second).
    void heartAnimatesOnlyWhileShown()
    {
        QQuickItem *holder =
                create(u"Item { visible: false; HeartAnimationView { objectName: 'heart' } }"_qs);
        QVERIFY(holder);
        auto *heart = holder->findChild<QQuickItem *>(u"heart"_qs);
        QVERIFY(heart);
        QSignalSpy frames(m_window.get(), &QQuickWindow::frameSwapped);
        QTest::qWait(300);
        QVERIFY(!heart->property("animating").toBool());
        QCOMPARE(heart->property("phase").toDouble(), 0.0);
        QVERIFY2(frames.count() <= 2, qPrintable(QString::number(frames.count())));

        holder->setVisible(true);
        QVERIFY(heart->property("animating").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(heart->property("phase").toDouble() > 0.0, 20000);

        // Hidden again: it stops, and the window with it.
        holder->setVisible(false);
        QVERIFY(!heart->property("animating").toBool());
        QCOMPARE(heart->property("phase").toDouble(), 0.0);
        QTest::qWait(100);
        frames.clear();
        QTest::qWait(300);
        QVERIFY2(frames.count() <= 2, qPrintable(QString::number(frames.count())));
    }

    // The three loading placeholders: the pulse runs only while shown, from 0
    // each time, eased 0 to 1 over 1.2 s and back; it steps instead of asking
    // for every frame; the shapes show at the base opacity of its phase.
    void placeholdersPulseWhileShown_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<QString>("shapes");
        QTest::addColumn<double>("base");
        QTest::newRow("session list")
                << u"SessionListSkeleton { objectName: 'placeholder'; width: 200; height: 200 }"_qs
                << u"skeletonBars"_qs << 0.06;
        QTest::newRow("conversation")
                << u"SkeletonView { objectName: 'placeholder'; width: 360; height: 240 }"_qs
                << u"skeletonShapes"_qs << 0.06;
        QTest::newRow("block") << u"ShimmerPlaceholder { objectName: 'placeholder'; width: 120; "
                                  "height: 24; cornerRadius: 12 }"_qs
                               << QString() << 0.08;
    }
    void placeholdersPulseWhileShown()
    {
        QFETCH(QString, qml);
        QFETCH(QString, shapes);
        QFETCH(double, base);
        QQuickItem *holder = create(u"Item { visible: false; "_qs + qml + u" }"_qs);
        QVERIFY(holder);
        auto *placeholder = holder->findChild<QQuickItem *>(u"placeholder"_qs);
        QVERIFY(placeholder);
        QObject *pulse = placeholder->findChild<QObject *>(u"shimmerPulse"_qs);
        QVERIFY(pulse);
        const char *phaseName = shapes.isEmpty() ? "phase" : "shimmerPhase";
        const auto phase = [&] { return placeholder->property(phaseName).toDouble(); };
        // The frames of the window's own change (the item made, the last
        // row's removed) are left out.
        QSignalSpy frames(m_window.get(), &QQuickWindow::frameSwapped);
        QTest::qWait(100);
        frames.clear();
        QTest::qWait(300);
        QVERIFY(!pulse->property("running").toBool());
        QCOMPARE(phase(), 0.0);
        QVERIFY2(frames.count() <= 2, qPrintable(QString::number(frames.count())));

        holder->setVisible(true);
        QVERIFY(pulse->property("running").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(phase() > 0.0, 20000);
        // About fifteen steps a second, not one for each frame the window
        // could draw.
        frames.clear();
        QTest::qWait(1000);
        QVERIFY2(frames.count() <= 20, qPrintable(QString::number(frames.count())));

        // The phase at points of the cycle, started that long ago.
        const QList<std::pair<int, double>> points {{0, 0.0},     {300, 0.125}, {600, 0.5},
                                                    {900, 0.875}, {1200, 1.0},  {1800, 0.5},
                                                    {2400, 0.0},  {3000, 0.5}};
        for (const auto &[ago, expected] : points) {
            pulse->setProperty("startedAt", double(QDateTime::currentMSecsSinceEpoch() - ago));
            QVERIFY(QMetaObject::invokeMethod(pulse, "triggered"));
            QVERIFY2(qAbs(phase() - expected) < 0.03,
                     qPrintable(u"%1 ms: %2"_qs.arg(ago).arg(phase())));
            const double opacity = base + base * phase();
            if (shapes.isEmpty()) {
                const QColor fill = placeholder->property("color").value<QColor>();
                QVERIFY(sameColour(fill, faded(Theme::shared().vdTextSecondary(), opacity)));
            } else {
                auto *drawn = placeholder->findChild<QQuickItem *>(shapes);
                QVERIFY(drawn);
                QVERIFY(qFuzzyCompare(drawn->opacity(), opacity));
            }
        }

        // Hidden, it stops and starts again from 0.
        holder->setVisible(false);
        QVERIFY(!pulse->property("running").toBool());
        QCOMPARE(phase(), 0.0);
    }

    // The stand-in page's disclosure opens the selectable details.
    void plainPageDisclosure()
    {
        QQuickItem *page = create(u"PlainPage {\n"
                                  u"    width: 800; height: 600; title: 'T'; warning: true\n"
                                  u"    detailsTitle: 'Details'; details: ['line 1', 'line 2']\n"
                                  u"}"_qs);
        QVERIFY(page);
        auto *box = page->property("detailsArea").value<QQuickItem *>();
        auto *disclosure = page->findChild<QQuickItem *>(u"detailsDisclosure"_qs);
        QVERIFY(box && disclosure);
        QVERIFY(disclosure->isVisible());
        QVERIFY(!box->isVisible());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre(disclosure));
        QTRY_VERIFY_WITH_TIMEOUT(box->isVisible(), 20000);
        QVERIFY(box->height() > 0);
        auto *text = box->findChild<QQuickItem *>();
        QVERIFY(text);
        page->setProperty("details", QStringList());
        QVERIFY(!disclosure->isVisible());
        QVERIFY(!box->isVisible());
    }

    void fieldChrome_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("border");
        QTest::addColumn<double>("padding");
        QTest::addColumn<double>("radius");
        QTest::newRow("borderless")
                << 0 << false << u"vdSurfaceSecondary"_qs << QString() << 10.0 << 8.0;
        QTest::newRow("borderless focused")
                << 0 << true << u"vdSurface"_qs << u"vdAccent"_qs << 10.0 << 8.0;
        QTest::newRow("subtle") << 1 << false << u"vdSurface"_qs << u"vdBorderColor"_qs << 8.0
                                << 6.0;
        QTest::newRow("subtle focused")
                << 1 << true << u"vdSurface"_qs << u"vdAccent"_qs << 8.0 << 6.0;
    }
    void fieldChrome()
    {
        QFETCH(int, variant);
        QFETCH(bool, focused);
        QFETCH(QString, fill);
        QFETCH(QString, border);
        QFETCH(double, padding);
        QFETCH(double, radius);
        const Theme &t = Theme::shared();
        QQuickItem *chrome =
                create(u"VdFieldChrome { width: 100; height: 30; variant: %1; focused: %2 }"_qs
                               .arg(variant)
                               .arg(focused ? u"true"_qs : u"false"_qs));
        QVERIFY(chrome);
        QVERIFY(sameColour(colour(chrome, "fill"), t.tokenColor(fill, t.isDark())));
        const QColor expectedBorder =
                border.isEmpty() ? QColor(Qt::transparent) : t.tokenColor(border, t.isDark());
        QVERIFY(sameColour(colour(chrome, "borderColor"), expectedBorder));
        QCOMPARE(chrome->property("padding").toReal(), padding);
        QCOMPARE(chrome->property("radius").toReal(), radius);
        QCOMPARE(chrome->property("glowOpacity").toReal(), focused ? 1.0 : 0.0);
    }

    void textFieldFocusDrivesTheChrome()
    {
        QQuickItem *field = create(u"VdTextField { x: 20; y: 20; width: 200 }"_qs);
        QVERIFY(field);
        auto *chrome = field->property("chrome").value<QQuickItem *>();
        QVERIFY(!chrome->property("focused").toBool());
        field->forceActiveFocus();
        QVERIFY(chrome->property("focused").toBool());
        QCOMPARE(field->property("leftPadding").toReal(), 10.0);
    }

    // A one-line field keeps no control characters, however they come:
    // pasted, typed or set by a binding. The cursor stays after what was
    // pasted, and the edit is reported with the kept text.
    void textFieldDropsControlCharacters_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("bell, escape, tab")
                << u"Ctrl\u0007Bell\u001bEsc\tTab"_qs << u"CtrlBellEsc Tab"_qs;
        QTest::newRow("lines") << u"one\ntwo\r\n"_qs << u"one two "_qs;
        QTest::newRow("pasted lines") << u"Red\nSecond line"_qs << u"Red Second line"_qs;
        QTest::newRow("pasted colour") << u"\u001b[31mRed\u001b[0m"_qs << u"Red"_qs;
        QTest::newRow("c1 and delete") << u"a\u0085b\u007f\u009bc"_qs << u"a bc"_qs;
        QTest::newRow("clean") << u"caf\u00e9 \U0001F600"_qs << u"caf\u00e9 \U0001F600"_qs;
    }
    void textFieldDropsControlCharacters()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QQuickItem *field = create(
                u"VdTextField { x: 20; y: 20; width: 300; property string edited: \"\"; onTextEdited: edited = text }"_qs);
        QVERIFY(field);
        field->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_X);
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(m_window.get(), QKeySequence::Paste);
        QTest::keyClick(m_window.get(), Qt::Key_Y);
        const QString expected = u"x"_qs + kept + u"y"_qs;
        QCOMPARE(field->property("text").toString(), expected);
        QCOMPARE(field->property("edited").toString(), expected);
        field->setProperty("text", u"set\u0007by\tbinding"_qs);
        QCOMPARE(field->property("text").toString(), u"setby binding"_qs);
    }

    void tabBarSelection()
    {
        QQuickItem *bar = create(
                u"UnderlineTabBar { width: 400; selectedTab: 7; tabs: [{ id: 1, title: \"General\" }, { id: 2, title: \"Voice\" }] }"_qs);
        QVERIFY(bar);
        QCOMPARE(bar->property("selectedIndex").toInt(), -1);
        QTest::qWait(10);
        // A tab is found by position: the second title lies right of the centre.
        QTest::mouseClick(
                m_window.get(), Qt::LeftButton, {},
                bar->mapToScene(QPointF(bar->width() / 2 + 25, bar->height() / 2)).toPoint());
        QCOMPARE(bar->property("selectedTab").toInt(), 2);
        QCOMPARE(bar->property("selectedIndex").toInt(), 1);
    }

    void galleryShowsBothAppearances_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("dark");
        for (const char *file : {"ControlsGallery", "ControlsGallery#visuals", "DesignGallery"})
            for (bool dark : {false, true})
                QTest::addRow("%s %s", file, dark ? "dark" : "light")
                        << QString::fromLatin1(file) << dark;
    }
    // Loads without a warning in both appearances. VANTOR_GALLERY_SHOTS names
    // a folder to write what it looks like into.
    void galleryShowsBothAppearances()
    {
        QFETCH(QString, file);
        QFETCH(bool, dark);
        Theme::shared().setAppearanceOverride(dark ? 1 : 0);
        const QString section = file.section(u'#', 1);
        QQmlComponent component(
                m_engine,
                QUrl(u"qrc:/Vantor/Design/gallery/%1.qml"_qs.arg(file.section(u'#', 0, 0))));
        auto *gallery = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(gallery, qPrintable(component.errorString()));
        if (!section.isEmpty())
            gallery->setProperty("section", section);
        gallery->setParentItem(m_window->contentItem());
        gallery->setParent(m_window->contentItem());
        m_created.append(gallery);
        QTest::qWait(400);
        if (file == u"DesignGallery"_qs) {
            // A chip per colour theme, named as the theme is.
            QStringList texts;
            const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
                texts.append(item->property("text").toString());
                for (QQuickItem *child : item->childItems())
                    collect(child);
            };
            collect(gallery);
            for (ColorTheme theme : allColorThemes())
                QVERIFY2(texts.contains(displayName(theme)), qPrintable(displayName(theme)));
        }
        const QString shots = qEnvironmentVariable("VANTOR_GALLERY_SHOTS");
        if (!shots.isEmpty()) {
            const QImage image = m_window->grabWindow();
            QVERIFY(image.save(QDir(shots).filePath(u"%1-%2.png"_qs.arg(
                    QString(file).replace(u'#', u'-'), dark ? u"dark"_qs : u"light"_qs))));
        }
    }
};

QTEST_MAIN(TestDesignControls)
#include "tst_design_controls.moc"
