#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

namespace vantor::app {

// What a new task starts with. Travels as the object of vdNewSession.
struct NewSessionPayload
{
    std::optional<QString> prompt;
    std::optional<QString> placeholder;
    // Send `prompt` at once instead of leaving it in the composer.
    bool autoSend = false;
    std::optional<QString> agentName;
    std::optional<QString> cwd;
    std::optional<QString> projectID;
    // The application that was in front when the request was made.
    std::optional<qint32> foregroundPID;
    std::optional<QString> foregroundApp;
    std::optional<QString> foregroundBundleID;

    bool operator==(const NewSessionPayload &) const = default;
};

} // namespace vantor::app

Q_DECLARE_METATYPE(vantor::app::NewSessionPayload)
