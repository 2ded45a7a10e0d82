#pragma once

#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSizeF>
#include <QString>
#include <QTest>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace vantor::test {

// The connectors window's page made in `window` as `view`, `size` big, on
// `model`, showing `pane` under `title`, with `toasts` when there are any;
// the window shown. An empty text once it is, else what went wrong.
inline QString showIntegrationsView(QQmlEngine &engine, QQuickWindow &window,
                                    std::unique_ptr<QQuickItem> &view, QObject *model, QSizeF size,
                                    QObject *toasts = nullptr,
                                    const QString &pane = QStringLiteral("connectors"),
                                    const QString &title = QStringLiteral("Connectors"))
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    window.resize(size.toSize());
    QQmlComponent component(
            &engine, QUrl(QStringLiteral("qrc:/Vantor/App/connectors/IntegrationsView.qml")));
    if (!component.isReady())
        return component.errorString();
    QVariantMap properties {{QStringLiteral("viewModel"), QVariant::fromValue(model)},
                            {QStringLiteral("pane"), pane},
                            {QStringLiteral("title"), title}};
    if (toasts)
        properties.insert(QStringLiteral("toast"), QVariant::fromValue(toasts));
    view.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
    if (!view)
        return QStringLiteral("the page was not made");
    view->setParentItem(window.contentItem());
    view->setSize(size);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return QStringLiteral("the window was not shown");
    return {};
}

} // namespace vantor::test
