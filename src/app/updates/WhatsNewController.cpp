#include "app/updates/WhatsNewController.h"

namespace vantor::app {

WhatsNewController &WhatsNewController::shared()
{
    static auto *controller = new WhatsNewController;
    return *controller;
}

WhatsNewController::WhatsNewController(QObject *parent)
    : QObject(parent)
{
}

void WhatsNewController::evaluateIfNeeded()
{
    m_calls.append(QStringLiteral("evaluateIfNeeded"));
}

void WhatsNewController::showAllNotes()
{
    m_calls.append(QStringLiteral("showAllNotes"));
}

void WhatsNewController::sheetDismissed()
{
    m_calls.append(QStringLiteral("sheetDismissed"));
    if (m_isPresented) {
        m_isPresented = false;
        Q_EMIT isPresentedChanged();
    }
}

} // namespace vantor::app
