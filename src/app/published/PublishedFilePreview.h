#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// The previewed file's facts as the preview panel's header and body read
// them; all empty and false while nothing is previewed.
struct PublishedFilePreview
{
    Q_GADGET
    QML_VALUE_TYPE(publishedFilePreview)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString filename MEMBER filename)
    Q_PROPERTY(QString displayTitle MEMBER displayTitle)
    Q_PROPERTY(QString typeLabel MEMBER typeLabel)
    // Empty without an agent.
    Q_PROPERTY(QString agentName MEMBER agentName)
    Q_PROPERTY(bool hasAgent MEMBER hasAgent)
    Q_PROPERTY(bool hasSession MEMBER hasSession)
    // The publication time, short and local.
    Q_PROPERTY(QString dateText MEMBER dateText)
    // The preview kind's raw value.
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(bool isSupported MEMBER isSupported)

public:
    QString id;
    QString url;
    QString filename;
    QString displayTitle;
    QString typeLabel;
    QString agentName;
    bool hasAgent = false;
    bool hasSession = false;
    QString dateText;
    QString kind;
    bool isSupported = false;

    bool operator==(const PublishedFilePreview &) const = default;
};

} // namespace vantor::app
