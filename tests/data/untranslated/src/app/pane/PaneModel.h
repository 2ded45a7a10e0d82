/*
 * Gives QML three notifying properties, of which only saveMessage can be assigned from QML,
 * because the stepLabel and agentName declarations name no WRITE setter; C++ code calls those
 * setters directly.
 */
#pragma once

#include <QObject>

class PaneModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString stepLabel READ stepLabel NOTIFY stepLabelChanged)
    Q_PROPERTY(std::optional<QString> saveMessage READ saveMessage WRITE setSaveMessage NOTIFY
                       saveMessageChanged)
    Q_PROPERTY(QString agentName READ agentName NOTIFY agentNameChanged)

public:
    void setStepLabel(QString value);
    void setSaveMessage(std::optional<QString> value);
    void setAgentName(QString value);
    void fail(QString text, bool clearLabel);
    void setState(int state, const QString &errorText = {});
    void remember(const QString &key);
};
