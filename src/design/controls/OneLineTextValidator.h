#pragma once

#include <QQmlEngine>
#include <QValidator>

namespace vantor::design {

// The text fields' filter: what is typed or pasted into a one-line field
// loses its control characters, its tabs and line breaks becoming spaces
// (`text::oneLineText`), before the field
// shows it or reports an edit, and the cursor stays where it was among the
// characters kept. Text set by a binding goes through it too.
class OneLineTextValidator : public QValidator
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit OneLineTextValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};

} // namespace vantor::design
