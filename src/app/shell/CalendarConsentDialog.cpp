/*
 * Asks one yes or no question in a message box and hands the answer to a waiting coroutine through
 * the answered signal.
 */
#include "app/shell/CalendarConsentDialog.h"

#include "app/shell/WindowCoordination.h"

#include <QCoroSignal>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace vantor::app {

QCoro::Task<bool> CalendarConsentDialog::askForCalendarAccess()
{
    auto *box = new QMessageBox(QMessageBox::Question, qtTrId("Calendar.Consent.Title"),
                                qtTrId("Calendar.Consent.Message"));
    QPushButton *allow = box->addButton(qtTrId("Calendar.Consent.Allow"), QMessageBox::AcceptRole);
    box->addButton(qtTrId("Calendar.Consent.Deny"), QMessageBox::RejectRole);
    box->setDefaultButton(allow);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Over the main window, which comes to the front first.
    box->winId();
    // windowHandle() is null until the native window exists, which is why winId() is called above.
    if (QWindow *main = MainWindowCoordinator::findMainWindow())
        box->windowHandle()->setTransientParent(main);
    // Any way of closing other than the allow button, Escape included, compares unequal and
    // answers false.
    connect(box, &QDialog::finished, this,
            [this, box, allow] { Q_EMIT answered(box->clickedButton() == allow); });
    // The box deletes itself on close, so the callback may run after it is gone.
    QPointer<QMessageBox> shown(box);
    MainWindowCoordinator::shared().showMainWindow([shown] {
        if (!shown)
            return;
        shown->show();
        shown->raise();
        shown->activateWindow();
    });
    const bool granted = co_await qCoro(this, &CalendarConsentDialog::answered);
    co_return granted;
}

} // namespace vantor::app
