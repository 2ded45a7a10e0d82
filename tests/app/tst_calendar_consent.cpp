/*
 * Drives the consent dialog through the message box it really opens and checks the answer its
 * coroutine gives back. Each row starts the question, finds the visible box among the
 * application's top-level widgets, then allows, denies or closes it. Only allowing may yield true;
 * closing counts as a refusal, and no box may stay visible afterwards.
 */
#include "app/shell/CalendarConsentDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

using namespace vantor;

namespace {

QMessageBox *openQuestion()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

class TestCalendarConsent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersWithTheButtonPressed_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("granted");
        QTest::newRow("allow") << u"allow"_qs << true;
        QTest::newRow("deny") << u"deny"_qs << false;
        QTest::newRow("close") << u"close"_qs << false;
    }
    void answersWithTheButtonPressed()
    {
        QFETCH(QString, action);
        QFETCH(bool, granted);
        app::CalendarConsentDialog consent;
        std::optional<bool> answer;
        // The captures live in the lambda object, not in the coroutine frame, so the lambda needs
        // a name that outlasts the suspended question.
        auto ask = [&]() -> QCoro::Task<> { answer = co_await consent.askForCalendarAccess(); };
        auto asking = ask();
        QTRY_VERIFY_WITH_TIMEOUT(openQuestion(), 20000);
        QMessageBox *box = openQuestion();
        QCOMPARE(box->text(), qtTrId("Calendar.Consent.Message"));
        // Still empty here, so the coroutine is waiting on the box.
        QVERIFY(!answer);
        if (action == u"close") {
            box->close();
        } else {
            const QMessageBox::ButtonRole role =
                    action == u"allow" ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
            for (QAbstractButton *button : box->buttons()) {
                if (box->buttonRole(button) == role)
                    button->click();
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(answer, std::optional<bool>(granted), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!openQuestion(), 20000);
    }
};

QTEST_MAIN(TestCalendarConsent)
#include "tst_calendar_consent.moc"
