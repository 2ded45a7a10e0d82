#pragma once

#include "engine/records/UploadRecords.h"

#include <QString>

#include <functional>
#include <optional>

namespace vantor::app {

// A session id to that session's title, when one is known.
using SessionTitleLookup = std::function<std::optional<QString>(const QString &sessionID)>;

// What the published files screens show about one upload: the type chip's
// label, the session and agent it came from, and the title to display.
// Computed on demand; equal field by field.
struct PublishedArtifactPresentation
{
    // Short and upper-case: "PDF", "HTML", "IMAGE", "SHARE", "FILE" or the
    // file name's extension.
    QString typeLabel;
    // Trimmed; absent when unknown or blank.
    std::optional<QString> sessionID;
    std::optional<QString> agentName;
    // Never empty unless the file name is.
    QString displayTitle;

    // The lookup is asked only for a session share without a title of its
    // own; the open-task action passes none.
    static PublishedArtifactPresentation make(const PublishedUpload &upload,
                                              const SessionTitleLookup &lookup = {});

    bool operator==(const PublishedArtifactPresentation &) const = default;
};

} // namespace vantor::app
