#pragma once

#include "app/connectors/ConnectorProvider.h"
#include "app/connectors/preview/ConnectorMessageListModel.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include <QtQml/qqmlregistration.h>
#include <optional>

namespace vantor::app {

// One line of a sample conversation of the connector preview.
struct ConnectorMessage
{
    QString author;
    QString body;
    bool isVantor = false;
    bool operator==(const ConnectorMessage &) const = default;
};

// The made-up conversation the connectors page shows for a messaging
// connector: a desktop chat (a person, the agent, a person) and a phone
// chat (a person, the agent). Static sample content: nothing in it comes
// from the user's accounts. Texts are looked up in the current language
// when it is built, except the agent's name and LINE's contact "Vantor".
struct ConnectorConversationScenario
{
    ConnectorProvider provider = ConnectorProvider::slack;
    QColor brandColor;
    QString dadezizTitle;
    QString dadezizSubtitle;
    QString dadezizChannel;
    QString mobileTitle;
    QString mobileSubtitle;
    QString dadezizInput;
    QString mobileInput;
    QList<ConnectorMessage> dadezizMessages;
    QList<ConnectorMessage> mobileMessages;

    explicit ConnectorConversationScenario(ConnectorProvider provider);
};

// A mock-up's messages as they are drawn, the avatar letters worked out.
QList<ConnectorMessageRow> connectorMessageRows(const QList<ConnectorMessage> &messages);

// The widths the phone mock-up is drawn at, widest first: the first that
// fits the available width, else the narrowest.
qreal connectorPhoneWidth(qreal available);
// The desktop list's avatar letter: "V" for the agent, else the author's
// first character as written (none for an empty author).
QString connectorAvatarLetter(const ConnectorMessage &message);

// The preview's data for QML: the scenario of the selected connector,
// built again when the connector or the language changes; empty texts, a
// transparent colour and no messages before the first.
class ConnectorPreviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY scenarioChanged)
    Q_PROPERTY(QColor brandColor READ brandColor NOTIFY scenarioChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY scenarioChanged)
    Q_PROPERTY(QString dadezizTitle READ dadezizTitle NOTIFY scenarioChanged)
    Q_PROPERTY(QString dadezizSubtitle READ dadezizSubtitle NOTIFY scenarioChanged)
    Q_PROPERTY(QString dadezizChannel READ dadezizChannel NOTIFY scenarioChanged)
    Q_PROPERTY(QString dadezizInput READ dadezizInput NOTIFY scenarioChanged)
    Q_PROPERTY(QString mobileTitle READ mobileTitle NOTIFY scenarioChanged)
    Q_PROPERTY(QString mobileSubtitle READ mobileSubtitle NOTIFY scenarioChanged)
    Q_PROPERTY(QString mobileInput READ mobileInput NOTIFY scenarioChanged)
    // The two mock-ups' messages, kept equal to the scenario's.
    Q_PROPERTY(vantor::app::ConnectorMessageListModel *dadezizMessages READ dadezizMessagesModel
                       CONSTANT)
    Q_PROPERTY(vantor::app::ConnectorMessageListModel *mobileMessages READ mobileMessagesModel
                       CONSTANT)

public:
    explicit ConnectorPreviewModel(QObject *parent = nullptr);

    QString provider() const { return m_provider; }
    // An unknown raw value keeps the scenario shown.
    void setProvider(const QString &raw);
    const std::optional<ConnectorConversationScenario> &scenario() const { return m_scenario; }
    int buildCount() const { return m_buildCount; }

    QColor brandColor() const;
    QString iconName() const;
    QString dadezizTitle() const { return text(&ConnectorConversationScenario::dadezizTitle); }
    QString dadezizSubtitle() const
    {
        return text(&ConnectorConversationScenario::dadezizSubtitle);
    }
    QString dadezizChannel() const { return text(&ConnectorConversationScenario::dadezizChannel); }
    QString dadezizInput() const { return text(&ConnectorConversationScenario::dadezizInput); }
    QString mobileTitle() const { return text(&ConnectorConversationScenario::mobileTitle); }
    QString mobileSubtitle() const { return text(&ConnectorConversationScenario::mobileSubtitle); }
    QString mobileInput() const { return text(&ConnectorConversationScenario::mobileInput); }
    ConnectorMessageListModel *dadezizMessagesModel() { return &m_dadezizMessages; }
    ConnectorMessageListModel *mobileMessagesModel() { return &m_mobileMessages; }

    Q_INVOKABLE qreal phoneWidth(qreal available) const;

Q_SIGNALS:
    void scenarioChanged();

protected:
    // The application's language change: the texts are looked up again.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(ConnectorProvider provider);

    QString text(QString ConnectorConversationScenario::*field) const
    {
        return m_scenario ? (*m_scenario).*field : QString();
    }

    ConnectorMessageListModel m_dadezizMessages;
    ConnectorMessageListModel m_mobileMessages;
    QString m_provider;
    std::optional<ConnectorConversationScenario> m_scenario;
    int m_buildCount = 0;
};

} // namespace vantor::app
