/*
 * Maps the recording enumerations to their stored texts and back, and lays out the file URLs of a
 * job folder. The reverse lookups compare against wireString(), so each spelling is defined once.
 */
#include "meeting/recording/RecordingRecords.h"

#include <QDir>

namespace vantor::meeting {

QString wireString(TrackSource source)
{
    switch (source) {
    case TrackSource::mic:
        return QStringLiteral("mic");
    case TrackSource::system:
        return QStringLiteral("system");
    }
    Q_UNREACHABLE();
}

std::optional<TrackSource> trackSourceFromWire(QStringView text)
{
    // The match is exact and case-sensitive: "mic" is found, "Mic" gives none.
    for (TrackSource source : allTrackSources) {
        if (text == wireString(source))
            return source;
    }
    return std::nullopt;
}

QString wireString(CaptureGapReason reason)
{
    switch (reason) {
    case CaptureGapReason::captureLoss:
        return QStringLiteral("captureLoss");
    case CaptureGapReason::routeTransition:
        return QStringLiteral("routeTransition");
    }
    Q_UNREACHABLE();
}

std::optional<CaptureGapReason> captureGapReasonFromWire(QStringView text)
{
    // This list is written by hand, so a new reason must be added here too or its text will not
    // read back.
    for (CaptureGapReason reason :
         {CaptureGapReason::captureLoss, CaptureGapReason::routeTransition}) {
        if (text == wireString(reason))
            return reason;
    }
    return std::nullopt;
}

MeetingRecordingPaths MeetingRecordingPaths::inFolder(const QString &jobFolder)
{
    const QDir folder(jobFolder);
    const auto file = [&folder](const char *name) {
        return QUrl::fromLocalFile(folder.absoluteFilePath(QString::fromLatin1(name)));
    };
    // The values are positional, so their order has to follow the struct's members.
    return {file("mic.caf"), file("system.caf"), file("rendered.caf"), file("combined.m4a"),
            file("manifest.json")};
}

} // namespace vantor::meeting
