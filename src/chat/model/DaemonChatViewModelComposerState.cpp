// What the composer pane reads and writes on the chat session model: drafts,
// the new-task draft carry and the blocks an edited message is resent with.

#include "chat/model/AttachmentUpload.h"
#include "chat/model/DaemonChatViewModel.h"
#include "core/DraftStorage.h"

namespace vantor {

void DaemonChatViewModel::setDraftText(const QString &text, const OptionalString &key)
{
    const QString draftKey = key.value_or(QString::fromLatin1(transientDraftKey));
    // Compared with what the composer would show, storage included: a draft
    // restored from storage must be clearable even though memory never held it.
    const QString current = draftText(draftKey).value_or(QString());
    const bool stored = m_draftStorage && !m_draftStorage->draft(draftKey).isEmpty();
    if (current == text && !(text.isEmpty() && stored))
        return;
    setSessionDraft(draftKey, text);
    if (m_draftStorage)
        m_draftStorage->setDraft(text, draftKey);
}

bool DaemonChatViewModel::consumeAuthorizedComposerDraftCarry(const OptionalString &from,
                                                              const OptionalString &to)
{
    if (!m_authorizedComposerDraftCarry || !to)
        return false;
    if (m_authorizedComposerDraftCarry->from != from || m_authorizedComposerDraftCarry->to != *to)
        return false;
    m_authorizedComposerDraftCarry.reset();
    return true;
}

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
