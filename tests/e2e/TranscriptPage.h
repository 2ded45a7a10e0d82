#pragma once

// Driving the web transcript as a person would: clicks on its own buttons,
// and a record of every script the application sent it.
#include "chat/transcript/MessageWebViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace vantor::test {

// A click on the first enabled element matching `selector`, as the page's
// own button takes it.
inline QString clickScript(const QString &selector)
{
    return QStringLiteral("(function(){var b=document.querySelector(")
            + MessageWebViewCoordinator::jsStringLiteral(selector)
            + QStringLiteral(");if(b&&!b.disabled)b.click();})()");
}

// The selector of `inner` within the page's row of the message `messageID`.
inline QString inMessage(const QString &messageID, const QString &inner)
{
    return QStringLiteral("[data-id=\"") + messageID + QStringLiteral("\"] ") + inner;
}

// Every script sent to a page from the moment it is watched.
class ScriptRecorder
{
public:
    // Records the page's coordinator from now on; a page that made a new
    // coordinator (a web view made anew) is followed.
    void watch(MessageWebViewModel *page, QObject *context)
    {
        if (!page || !page->coordinator || page->coordinator == m_coordinator)
            return;
        m_coordinator = page->coordinator;
        QObject::connect(m_coordinator, &MessageWebViewCoordinator::scriptSent, context,
                         [this](const QString &script) { m_scripts.append(script); });
    }
    qsizetype size() const { return m_scripts.size(); }
    // A script from the `from`th on holds both texts.
    bool contains(const QString &part, const QString &also = {}, qsizetype from = 0) const
    {
        return std::any_of(m_scripts.cbegin() + std::min(from, m_scripts.size()), m_scripts.cend(),
                           [&](const QString &script) {
                               return script.contains(part) && script.contains(also);
                           });
    }

private:
    QPointer<MessageWebViewCoordinator> m_coordinator;
    QStringList m_scripts;
};

} // namespace vantor::test
