#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

namespace vantor::design {

// The error presenter's texts for QML views (toasts, banner, gallery).
class ErrorPresenterQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ErrorPresenter)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString currentLanguage() const;
    Q_INVOKABLE QString localized(const QString &key) const;
    // The title of a recovery action given by its raw value ("retry").
    Q_INVOKABLE QString actionTitle(const QString &rawAction) const;
    // The details toggle's label while expanded.
    Q_INVOKABLE QString hideDetailsTitle() const;
    // { title, action, originalText, classKey } of a raw error text.
    Q_INVOKABLE QVariantMap present(const QString &rawText) const;
};

} // namespace vantor::design
