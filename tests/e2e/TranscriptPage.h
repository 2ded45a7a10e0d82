#pragma once

// Driving the web transcript as a person would: clicks on its own buttons,
// what it shows (a script's result read from the page),
// and a record of every script the application sent it.
#include "chat/transcript/MessageWebViewModel.h"
#include "chat/transcript/TranscriptWebView.h"

#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QUrl>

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

// A script's result from the page of `page`'s view; null when it gave none.
inline QVariant pageValue(MessageWebViewModel *page, const QString &script)
{
    if (!page || !page->webView || !page->webView->view())
        return {};
    QQuickItem *view = page->webView->view();
    QJSEngine *js = qmlEngine(view);
    if (!js)
        return {};
    QJSValue box = js->newObject();
    const QJSValue callback = js->evaluate(QStringLiteral("(function (box) { return function (r) {"
                                                          " box.value = r; box.done = true; }; })"))
                                      .call({box});
    QMetaObject::invokeMethod(view, "runJavaScript", Q_ARG(QString, script),
                              Q_ARG(QJSValue, callback));
    if (!QTest::qWaitFor([&] { return box.property(QStringLiteral("done")).toBool(); }, 30000)) {
        // For a run that fails on it: what the view was doing meanwhile.
        qInfo("the page gave no result in 30 s (view loading %d, progress %d, url %s)",
              view->property("loading").toBool(), view->property("loadProgress").toInt(),
              qPrintable(view->property("url").toUrl().toString().left(80)));
        return {};
    }
    return box.property(QStringLiteral("value")).toVariant();
}

// The text of the first element matching `selector` on the page, or "".
inline QString pageText(MessageWebViewModel *page, const QString &selector)
{
    return pageValue(page,
                     QStringLiteral("(function(){var e=document.querySelector(")
                             + MessageWebViewCoordinator::jsStringLiteral(selector)
                             + QStringLiteral(");return e?e.textContent:'';})()"))
            .toString();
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
