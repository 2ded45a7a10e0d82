// What the published files screens derive from an upload the engine sent:
// the type label, session, agent and title, and the preview kind. Input:
// one upload's JSON as the engine's list carries it.
//
// Checked: an upload that reads always gets a non-empty, upper-case type
// label; the session and agent, when present, are trimmed and not empty; the
// title is the file name whenever it is not the trimmed metadata title or
// looked-up title; the lookup is asked only for session shares with a
// session; an upload of an image type is always an image.
#include "FuzzInput.h"

#include "app/published/PublishedArtifactPresentation.h"
#include "app/published/PublishedFilePreviewKind.h"
#include "engine/client/DaemonClient.h"
#include "engine/records/UploadRecords.h"

namespace {

using namespace vantor;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkTrimmed(const std::optional<QString> &text)
{
    if (text)
        check(!text->isEmpty() && text->trimmed() == *text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::optional<PublishedUpload> upload;
    try {
        upload = engine::decodeBody<PublishedUpload>(fuzz::bytes(data, size));
    } catch (const vantor::Error &) {
        return 0;
    }
    int asked = 0;
    const app::SessionTitleLookup lookup = [&](const QString &id) -> std::optional<QString> {
        ++asked;
        check(!id.isEmpty());
        return id + QStringLiteral(" title");
    };
    const app::PublishedArtifactPresentation p =
            app::PublishedArtifactPresentation::make(*upload, lookup);
    check(!p.typeLabel.isEmpty());
    check(p.typeLabel == p.typeLabel.toUpper());
    checkTrimmed(p.sessionID);
    checkTrimmed(p.agentName);
    const bool isShare = upload->kind == QStringLiteral("session_share");
    check(asked <= ((isShare && p.sessionID) ? 1 : 0));
    const std::optional<QString> title = upload->metadata ? upload->metadata->title : std::nullopt;
    if (!title || title->trimmed().isEmpty()) {
        if (asked == 0)
            check(p.displayTitle == upload->filename);
    } else {
        check(p.displayTitle == title->trimmed());
    }
    check(app::PublishedArtifactPresentation::make(*upload, lookup) == p);

    const app::PublishedFilePreviewKind kind = app::PublishedFilePreviewKinds::from(*upload);
    if (upload->contentType.toLower().trimmed().startsWith(u"image/"))
        check(kind == app::PublishedFilePreviewKind::image);
    return 0;
}
