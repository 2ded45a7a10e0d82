// The onboarding screen offscreen: the role step's cards, its description
// field and Next; the use-case step's cards, error line, Back and Done; the
// step header's capsules; the adaptive layout, also while the window is
// resized across 980 on step 2; no QML warning throughout
// (VANTOR_GALLERY_SHOTS names a folder to write pictures into, light and
// dark, in English, Japanese and Chinese).
#include "app/onboarding/OnboardingViewModel.h"
#include "app/shell/AppSetup.h"
#include "cloud/auth/AuthManager.h"
#include "cloud/client/MorvaneClient.h"
#include "design/theme/Theme.h"
#include "platform/Defaults.h"
#include "support/KeyboardChecks.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"

#include <QAccessible>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <functional>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using vantor::app::OnboardingViewModel;
using vantor::design::Theme;

class TestOnboardingView : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<OnboardingViewModel> m_model;
    std::unique_ptr<QQuickItem> m_view;

    void show()
    {
        m_view.reset();
        m_model = std::make_unique<OnboardingViewModel>();
        QQmlComponent component(m_engine,
                                QUrl(u"qrc:/Vantor/App/onboarding/OnboardingView.qml"_qs));
        if (!component.isReady())
            qFatal("%s", qPrintable(component.errorString()));
        auto *view = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
                {{u"viewModel"_qs, QVariant::fromValue(m_model.get())}}));
        if (!view)
            qFatal("%s", qPrintable(component.errorString()));
        view->setParentItem(m_window->contentItem());
        view->setSize(m_window->size());
        m_view.reset(view);
        QTest::qWait(50);
    }

    // By the visual tree, so items a Repeater or Loader made are found too.
    static QQuickItem *child(QQuickItem *from, const QString &name)
    {
        if (from->objectName() == name && from->isVisible())
            return from;
        for (QQuickItem *item : from->childItems()) {
            if (QQuickItem *found = child(item, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem *find(const QString &name) { return m_view ? child(m_view.get(), name) : nullptr; }

    void click(const QString &name)
    {
        QQuickItem *target = find(name);
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, vantor::test::centreOf(target));
    }

    // The control with the keyboard by its name: the nearest named item
    // from the one that has it outwards.
    QString focusedName() const
    {
        for (QQuickItem *item = m_window->activeFocusItem(); item; item = item->parentItem())
            if (!item->objectName().isEmpty())
                return item->objectName();
        return {};
    }
    // The shown items whose names start so, as they read: row by row.
    QList<QQuickItem *> inReadingOrder(QQuickItem *from, const QString &prefix)
    {
        QList<QQuickItem *> found;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            if (item->objectName().startsWith(prefix))
                found.append(item);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(from);
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            const QPointF pa = a->mapToScene({0, 0});
            const QPointF pb = b->mapToScene({0, 0});
            return qFuzzyCompare(pa.y(), pb.y()) ? pa.x() < pb.x() : pa.y() < pb.y();
        });
        return found;
    }

    void resize(int width, int height)
    {
        m_window->resize(width, height);
        if (m_view)
            m_view->setSize(QSizeF(width, height));
        QTest::qWait(30);
    }

    void shoot(const QString &name)
    {
        const QString shots = qEnvironmentVariable("VANTOR_GALLERY_SHOTS");
        if (shots.isEmpty())
            return;
        QTest::qWait(300);
        QVERIFY(m_window->grabWindow().save(QDir(shots).filePath(name)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        vantor::app::installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        vantor::platform::Defaults::standard().setValue(u"AppleLanguages"_qs,
                                                        QStringList {u"en"_qs});
        vantor::test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(1200, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        m_view.reset();
        m_window.reset();
    }

    void init()
    {
        vantor::test::WarningCollector::clear();
        resize(1200, 800);
        show();
    }

    void cleanup()
    {
        Theme::shared().setAppearanceOverride(0);
        m_view.reset();
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    void roleStep()
    {
        QVERIFY(find(u"roleStep"_qs));
        QVERIFY(!find(u"useCasesStep"_qs));
        QQuickItem *first = find(u"stepCapsule1"_qs);
        QQuickItem *second = find(u"stepCapsule2"_qs);
        QCOMPARE(first->width(), 34.0);
        QCOMPARE(first->opacity(), 1.0);
        QCOMPARE(second->width(), 18.0);
        QCOMPARE(second->opacity(), 0.72);
        QCOMPARE(first->property("color").value<QColor>(), Theme::shared().vdTextPrimary());
        QCOMPARE(second->property("color").value<QColor>(), Theme::shared().vdBorderColor());
        QCOMPARE(find(u"stepCounter"_qs)->property("text").toString(), u"Step 1 / 2"_qs);

        // Nine cards in the grid, "other" under it as wide as the column.
        QQuickItem *grid = find(u"roleGrid"_qs);
        QQuickItem *other = find(u"roleCard_other"_qs);
        QVERIFY(grid && other);
        // Laid out once the grid has its rows, which may take a while on a
        // loaded machine.
        QTRY_COMPARE_WITH_TIMEOUT(other->width(), find(u"roleStep"_qs)->width(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
                other->mapToScene({0, 0}).y() > grid->mapToScene({0, grid->height()}).y(), 10000);
        QQuickItem *engineer = find(u"roleCard_engineer"_qs);
        QCOMPARE(engineer->height(), 56.0);
        QCOMPARE(engineer->width(), (find(u"roleStep"_qs)->width() - 12) / 2);

        // No role: Next dimmed and inert.
        QQuickItem *next = find(u"roleNextButton"_qs);
        QVERIFY(!next->isEnabled());
        click(u"roleNextButton"_qs);
        QCOMPARE(m_model->step(), OnboardingViewModel::Step::role);

        click(u"roleCard_engineer"_qs);
        QCOMPARE(m_model->selectedRole(), std::optional(u"engineer"_qs));
        QVERIFY(engineer->property("isSelected").toBool());
        QVERIFY(next->isEnabled());
        // The selected card stays selected.
        click(u"roleCard_engineer"_qs);
        QCOMPARE(m_model->selectedRole(), std::optional(u"engineer"_qs));

        // "other": the description field slides in; Next waits for a word.
        QVERIFY(!find(u"roleCustomField"_qs));
        click(u"roleCard_other"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"roleCustomField"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(find(u"roleCustomField"_qs)->parentItem()->height(), 44.0, 20000);
        QVERIFY(!next->isEnabled());
        QQuickItem *field = find(u"roleCustomField"_qs);
        field->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QCOMPARE(m_model->roleCustom(), u" "_qs);
        QVERIFY(!next->isEnabled());
        QTest::keyClick(m_window.get(), Qt::Key_T);
        QCOMPARE(m_model->roleCustom(), u" t"_qs);
        QVERIFY(next->isEnabled());

        // A regular role hides the field and clears it; "other" again is empty.
        click(u"roleCard_designer"_qs);
        QCOMPARE(m_model->roleCustom(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!find(u"roleCustomField"_qs), 20000);
        click(u"roleCard_other"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"roleCustomField"_qs), 20000);
        QCOMPARE(find(u"roleCustomField"_qs)->property("text").toString(), QString());
    }

    void useCaseStep()
    {
        m_model->setSelectedRole(u"designer"_qs);
        click(u"roleNextButton"_qs);
        QCOMPARE(m_model->step(), OnboardingViewModel::Step::useCases);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"useCasesStep"_qs), 20000);
        QCOMPARE(find(u"stepCapsule1"_qs)->width(), 18.0);
        QCOMPARE(find(u"stepCapsule1"_qs)->opacity(), 0.72);
        QCOMPARE(find(u"stepCapsule1"_qs)->property("color").value<QColor>(),
                 Theme::shared().vdTextPrimary());
        QCOMPARE(find(u"stepCapsule2"_qs)->width(), 34.0);
        QCOMPARE(find(u"stepCapsule2"_qs)->opacity(), 1.0);
        QVERIFY(!find(u"onboardingErrorLine"_qs));

        click(u"useCaseCard_calendar_scheduling"_qs);
        click(u"useCaseCard_coding"_qs);
        click(u"useCaseCard_research"_qs);
        click(u"useCaseCard_research"_qs);
        QCOMPARE(m_model->orderedUseCases(),
                 (QStringList {u"coding"_qs, u"calendar_scheduling"_qs}));
        QVERIFY(find(u"useCaseCard_coding"_qs)->property("isSelected").toBool());
        QVERIFY(!find(u"useCaseCard_research"_qs)->property("isSelected").toBool());

        // Done is always enabled; without a client it shows the message.
        QQuickItem *done = find(u"useCasesDoneButton"_qs);
        QVERIFY(done->isEnabled());
        QCOMPARE(done->property("title").toString(), u"Done"_qs);
        click(u"useCasesDoneButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"onboardingErrorLine"_qs), 20000);
        QCOMPARE(find(u"onboardingErrorText"_qs)->property("text").toString(),
                 u"Couldn't submit. Please try again."_qs);
        QVERIFY(!m_model->isSubmitting());

        // Back keeps the answers and the message.
        click(u"useCasesBackButton"_qs);
        QCOMPARE(m_model->step(), OnboardingViewModel::Step::role);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"roleStep"_qs), 20000);
        QVERIFY(find(u"roleCard_designer"_qs)->property("isSelected").toBool());
        click(u"roleNextButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"useCasesStep"_qs), 20000);
        QVERIFY(find(u"useCaseCard_coding"_qs)->property("isSelected").toBool());
        QVERIFY(find(u"onboardingErrorLine"_qs));
    }

    // Tab goes through a step as it reads: its cards row by row, each a
    // radio button (one role) or a check box (any use cases) named by its
    // label and checked while chosen, then the field and the buttons, and
    // on from the last round to the first; Shift+Tab the other way. The
    // focus ring shows on all but the field, which has its own outline.
    void tabThroughTheStep_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<int>("role");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("role") << 1 << u"roleCard_"_qs << int(QAccessible::RadioButton)
                              << QStringList {u"roleCustomField"_qs, u"roleNextButton"_qs};
        QTest::newRow("use cases")
                << 2 << u"useCaseCard_"_qs << int(QAccessible::CheckBox)
                << QStringList {u"useCasesCustomField"_qs, u"useCasesBackButton"_qs,
                                u"useCasesDoneButton"_qs};
    }
    void tabThroughTheStep()
    {
        QFETCH(int, step);
        QFETCH(QString, cards);
        QFETCH(int, role);
        QFETCH(QStringList, after);
        m_model->chooseRole(u"other"_qs);
        m_model->setRoleCustom(u"Teacher"_qs);
        m_model->toggleUseCase(u"coding"_qs);
        m_model->setStepNumber(step);
        QTRY_VERIFY_WITH_TIMEOUT(find(after.last()) && find(after.last())->isEnabled(), 20000);
        // The role's description field in place.
        QTRY_VERIFY_WITH_TIMEOUT(
                find(after.first()) && find(after.first())->parentItem()->height() > 40, 20000);
        const QList<QQuickItem *> shownCards = inReadingOrder(m_view.get(), cards);
        QVERIFY(shownCards.size() >= 6);
        QStringList order;
        for (QQuickItem *card : shownCards)
            order.append(card->objectName());
        order.append(after);
        const auto check = [&](qsizetype i) {
            QCOMPARE(focusedName(), order.at(i));
            QQuickItem *focused = m_window->activeFocusItem();
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(focused);
            QVERIFY(face);
            QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(order.at(i)));
            if (i < shownCards.size()) {
                QCOMPARE(int(face->role()), role);
                QCOMPARE(face->text(QAccessible::Name), focused->property("label").toString());
                QVERIFY(face->state().checkable);
                QCOMPARE(bool(face->state().checked), focused->property("isSelected").toBool());
            }
            if (face->role() != QAccessible::EditableText)
                QVERIFY2(vantor::test::ringShowsWithin(focused), qPrintable(order.at(i)));
        };
        find(order.first())->forceActiveFocus(Qt::TabFocusReason);
        vantor::test::walkTabPathBothWays(m_window.get(), order.size(), check);
        if (QTest::currentTestFailed())
            return;
        // Space and Return choose a card; its state follows.
        QQuickItem *card = shownCards.at(1);
        card->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(card->property("isSelected").toBool(), 20000);
        QVERIFY(QAccessible::queryAccessibleInterface(card)->state().checked);
        card = shownCards.at(2);
        card->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(card->property("isSelected").toBool(), 20000);
    }

    // Next and Back pressed from the keyboard leave it on the step they
    // show (the chosen card, else the first), never on nothing; Return in
    // the role's description goes on as Next does, in the use cases' note
    // it sends as Done does, and the error that comes back is read out.
    void keyboardGoesWithTheStep()
    {
        m_model->chooseRole(u"engineer"_qs);
        find(u"roleNextButton"_qs)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"useCasesStep"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(
                focusedName(),
                inReadingOrder(m_view.get(), u"useCaseCard_"_qs).first()->objectName(), 20000);
        QVERIFY(vantor::test::ringShowsWithin(m_window->activeFocusItem()));

        find(u"useCasesBackButton"_qs)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"roleStep"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(focusedName(), u"roleCard_engineer"_qs, 20000);

        m_model->chooseRole(u"other"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"roleCustomField"_qs), 20000);
        find(u"roleCustomField"_qs)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(m_model->step(), OnboardingViewModel::Step::role);
        QTest::keyClick(m_window.get(), Qt::Key_T);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QCOMPARE(m_model->step(), OnboardingViewModel::Step::useCases);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"useCasesCustomField"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(focusedName().startsWith(u"useCaseCard_"_qs), 20000);

        find(u"useCasesCustomField"_qs)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"onboardingErrorLine"_qs), 20000);
        QAccessibleInterface *error =
                QAccessible::queryAccessibleInterface(find(u"onboardingErrorLine"_qs));
        QCOMPARE(error->role(), QAccessible::AlertMessage);
        QCOMPARE(error->text(QAccessible::Name), u"Couldn't submit. Please try again."_qs);
    }

    // The row: brand panel, gap, and the step column centred in the rest.
    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("padding");
        QTest::addColumn<double>("brand");
        QTest::addColumn<double>("step");
        QTest::newRow("1056") << 1056 << 28.0 << 340.0 << 620.0;
        QTest::newRow("980") << 980 << 28.0 << 314.16 << 572.88;
        QTest::newRow("979") << 979 << 22.0 << 317.9 << 579.7;
        QTest::newRow("744") << 744 << 22.0 << 280.0 << 384.0;
    }

    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(double, padding);
        QFETCH(double, brand);
        QFETCH(double, step);
        resize(width, 800);
        QQuickItem *panel = find(u"onboardingBrandPanel"_qs);
        QQuickItem *column = find(u"onboardingStepColumn"_qs);
        QCOMPARE(panel->x(), padding);
        QCOMPARE(panel->y(), padding);
        QVERIFY(qAbs(panel->width() - brand) < 0.01);
        QCOMPARE(panel->height(), 800 - 2 * padding);
        QVERIFY(qAbs(column->width() - step) < 0.01);
        // Centred between the gap and the right padding.
        const double left = column->mapToScene({0, 0}).x();
        const double right = width - padding - (left + column->width());
        QVERIFY(qAbs(left - (padding + panel->width() + OnboardingGap(width - 2 * padding)) - right)
                < 0.5);
    }

    void resizingDuringStepTwo()
    {
        m_model->setSelectedRole(u"engineer"_qs);
        m_model->setStep(OnboardingViewModel::Step::useCases);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"useCasesStep"_qs), 20000);
        m_model->setUseCasesCustom(u"notes"_qs);
        for (int width : {1000, 979, 1400, 700, 981}) {
            resize(width, 760);
            QCOMPARE(find(u"onboardingBrandPanel"_qs)->x(), width < 980 ? 22.0 : 28.0);
            QQuickItem *done = find(u"useCasesDoneButton"_qs);
            QVERIFY(done);
            // The step fits its column; nothing of it is lost.
            QVERIFY(done->mapToScene({done->width(), 0}).x() <= width - 22 + 0.5);
        }
        QCOMPARE(m_model->step(), OnboardingViewModel::Step::useCases);
        QCOMPARE(find(u"useCasesCustomField"_qs)->property("text").toString(), u"notes"_qs);
    }

    // At the minimum window size the step scrolls: the keyboard starts on
    // the first card, the bar stays beside the cards and their focus rings,
    // and step 2, reached from the scrolled-down Next, opens at its top.
    void minimumSizeStep()
    {
        resize(900, 500);
        show();
        QTRY_COMPARE_WITH_TIMEOUT(
                focusedName(), inReadingOrder(m_view.get(), u"roleCard_"_qs).first()->objectName(),
                20000);
        QQuickItem *area = find(u"onboardingStepArea"_qs);
        QVERIFY(area->property("interactive").toBool());
        QQuickItem *bar = nullptr;
        for (QQuickItem *item : area->childItems())
            if (item->inherits("QQuickScrollBar") && item->isVisible())
                bar = item;
        QVERIFY(bar);
        const qreal barLeft = bar->mapToScene({0, 0}).x();
        for (QQuickItem *card : inReadingOrder(m_view.get(), u"roleCard_"_qs)) {
            // The ring lies 4 outside the card.
            const qreal right = card->mapToScene({card->width(), 0}).x() + 4;
            QVERIFY2(right <= barLeft, qPrintable(card->objectName()));
            QVERIFY(card->mapToScene({0, 0}).x() - 4 >= area->mapToScene({0, 0}).x());
        }
        m_model->chooseRole(u"engineer"_qs);
        QQuickItem *next = find(u"roleNextButton"_qs);
        next->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(area->property("contentY").toReal() > 0, 20000);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"useCasesStep"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(focusedName().startsWith(u"useCaseCard_"_qs), 20000);
        QCOMPARE(area->property("contentY").toReal(), 0.0);
        QQuickItem *header = find(u"stepCounter"_qs);
        QVERIFY(header->mapToScene({0, 0}).y() >= area->mapToScene({0, 0}).y());
    }

    // The default window (1100 x 672 under its menu bar) keeps the whole
    // role step in view, "other" with its field too; lower still, it scrolls.
    void lowWindowKeepsTheStepInView()
    {
        resize(1100, 672);
        m_model->chooseRole(u"other"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"roleCustomField"_qs), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(find(u"roleCustomField"_qs)->parentItem()->height(), 44.0, 20000);
        QCOMPARE(find(u"roleCard_engineer"_qs)->height(), 46.0);
        QQuickItem *next = find(u"roleNextButton"_qs);
        QQuickItem *header = find(u"stepCounter"_qs);
        QVERIFY(header->mapToScene({0, 0}).y() >= 28 + 24 - 0.5);
        QVERIFY(next->mapToScene({0, next->height()}).y() <= 672 - 28 - 24 + 0.5);
        QVERIFY(!find(u"onboardingStepArea"_qs)->property("interactive").toBool());

        resize(1100, 500);
        QVERIFY(find(u"onboardingStepArea"_qs)->property("interactive").toBool());
        resize(1100, 800);
        QCOMPARE(find(u"roleCard_engineer"_qs)->height(), 56.0);
    }

    // The client the screen is handed goes to its model, and so does the one
    // handed later (signed in again while the questionnaire waited): the
    // answers go with the session the cloud takes, not the one it refused.
    void aNewClientIsTaken()
    {
        show();
        const QUrl cloud(u"https://127.0.0.1:9"_qs);
        auto first = std::make_shared<vantor::MorvaneClient>(
                cloud, std::make_shared<vantor::AuthManager>());
        auto second = std::make_shared<vantor::MorvaneClient>(
                cloud, std::make_shared<vantor::AuthManager>());
        vantor::app::MorvaneClientHandle firstHandle(first);
        vantor::app::MorvaneClientHandle secondHandle(second);
        m_view->setProperty("client", QVariant::fromValue<QObject *>(&firstHandle));
        QTRY_COMPARE(m_model->client(), first);
        m_view->setProperty("client", QVariant::fromValue<QObject *>(&secondHandle));
        QTRY_COMPARE(m_model->client(), second);
        // The old session's going leaves the model its client until the next.
        m_view->setProperty("client", QVariant::fromValue<QObject *>(nullptr));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(m_model->client(), second);
    }

    void busyDoneButton()
    {
        QQmlComponent component(m_engine);
        component.setData("import Vantor.App\nOnboardingPrimaryButton { width: 300; title: \"x\"; "
                          "isBusy: true; systemImage: \"\" }",
                          QUrl());
        std::unique_ptr<QQuickItem> button(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(button, qPrintable(component.errorString()));
        button->setParentItem(m_window->contentItem());
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->height(), 44.0);
        QVERIFY(child(button.get(), u"primaryBusySpinner"_qs));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("dark");
        for (const char *language : {"en", "ja", "zh-Hans"}) {
            QTest::addRow("%s light", language) << QString::fromLatin1(language) << false;
            QTest::addRow("%s dark", language) << QString::fromLatin1(language) << true;
        }
    }

    void pictures()
    {
        QFETCH(QString, language);
        QFETCH(bool, dark);
        if (qEnvironmentVariableIsEmpty("VANTOR_GALLERY_SHOTS"))
            QSKIP("VANTOR_GALLERY_SHOTS names no folder");
        QCoreApplication &app = *QCoreApplication::instance();
        const auto before = app.findChildren<QTranslator *>();
        for (QTranslator *old : before) {
            QCoreApplication::removeTranslator(old);
            delete old;
        }
        vantor::app::installTranslations(app, {language});
        vantor::platform::Defaults::standard().setValue(u"AppleLanguages"_qs,
                                                        QStringList {language});
        m_engine->retranslate();
        Theme::shared().setAppearanceOverride(dark ? 1 : 0);
        resize(1280, 820);
        show();
        const QString suffix = language + (dark ? u"-dark"_qs : u"-light"_qs);
        m_model->setSelectedRole(u"engineer"_qs);
        shoot(u"onboarding-role-%1.png"_qs.arg(suffix));
        m_model->setSelectedRole(u"other"_qs);
        QTest::qWait(300);
        shoot(u"onboarding-role-other-%1.png"_qs.arg(suffix));
        m_model->setRoleCustom(u"Teacher"_qs);
        m_model->setStep(OnboardingViewModel::Step::useCases);
        m_model->setSelectedUseCases({u"coding"_qs, u"research"_qs});
        QTest::qWait(50);
        click(u"useCasesDoneButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"onboardingErrorLine"_qs), 20000);
        shoot(u"onboarding-usecases-%1.png"_qs.arg(suffix));
        resize(900, 700);
        shoot(u"onboarding-usecases-narrow-%1.png"_qs.arg(suffix));
        vantor::platform::Defaults::standard().setValue(u"AppleLanguages"_qs,
                                                        QStringList {u"en"_qs});
    }

private:
    static double OnboardingGap(double content) { return qBound(36.0, 0.04 * content, 72.0); }
};

QTEST_MAIN(TestOnboardingView)
#include "tst_onboarding_view.moc"
