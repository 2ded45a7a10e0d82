#pragma once

#include "app/connectors/ConnectorProvider.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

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

    QVariantMap toVariant() const;
};

// The widths the phone mock-up is drawn at, widest first: the first that
// fits the available width, else the narrowest.
qreal connectorPhoneWidth(qreal available);
// The desktop list's avatar letter: "V" for the agent, else the author's
// first character as written (none for an empty author).
QString connectorAvatarLetter(const ConnectorMessage &message);

// The preview's data for QML: the scenario of the selected connector,
// built again only when the connector changes.
class ConnectorPreviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY scenarioChanged)
    Q_PROPERTY(QVariantMap scenario READ scenario NOTIFY scenarioChanged)

public:
    explicit ConnectorPreviewModel(QObject *parent = nullptr);

    QString provider() const { return m_provider; }
    // An unknown raw value keeps the scenario shown.
    void setProvider(const QString &raw);
    QVariantMap scenario() const { return m_scenario; }
    int buildCount() const { return m_buildCount; }

    Q_INVOKABLE qreal phoneWidth(qreal available) const;

Q_SIGNALS:
    void scenarioChanged();

private:
    QString m_provider;
    QVariantMap m_scenario;
    int m_buildCount = 0;
};

} // namespace vantor::app
