#pragma once

#include "design/models/OptionListModel.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantor::design {

// A picker's choices written where the picker is declared, for choices that
// never come from data: the titles and the values they stand for, in step
// (a value without its title, or a title without its value, is left out).
class FixedOptionListModel : public vantor::design::OptionListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The base is filled by its owner; this one is declared in QML.
    Q_CLASSINFO("QML.Creatable", "true")
    Q_PROPERTY(QStringList values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(QStringList titles READ titles WRITE setTitles NOTIFY titlesChanged)

public:
    explicit FixedOptionListModel(QObject *parent = nullptr);

    QStringList values() const { return m_values; }
    void setValues(const QStringList &values);
    QStringList titles() const { return m_titles; }
    void setTitles(const QStringList &titles);

Q_SIGNALS:
    void valuesChanged();
    void titlesChanged();

private:
    void rebuild();

    QStringList m_values;
    QStringList m_titles;
};

} // namespace vantor::design
