// The blocks an edited message is resent with (the composer's drafts and the
// new task's draft carry are ChatComposerDrafts).

#include "chat/model/AttachmentUpload.h"
#include "chat/model/DaemonChatViewModel.h"

namespace vantor {

std::optional<QList<ContentBlockPayload>> DaemonChatViewModel::contentBlocksFromAttachments(
        const std::optional<QList<Attachment>> &attachments) const
{
    if (!attachments || attachments->isEmpty())
        return std::nullopt;
    const QString imageFolder = AttachmentUpload::imageFolderPath();
    QList<ContentBlockPayload> blocks;
    for (const Attachment &attachment : *attachments) {
        if (auto block = AttachmentUpload::resendBlock(attachment, imageFolder))
            blocks.append(std::move(*block));
    }
    if (blocks.isEmpty())
        return std::nullopt;
    return blocks;
}

} // namespace vantor
