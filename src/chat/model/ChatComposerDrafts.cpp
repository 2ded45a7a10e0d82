// The composer's drafts per conversation key, in memory and in the draft
// store, and the new task's draft carry.

#include "chat/model/ChatComposerDrafts.h"

#include "chat/model/DaemonChatViewModel.h"
#include "core/DraftStorage.h"

namespace vantor {

ChatComposerDrafts::ChatComposerDrafts(DaemonChatViewModel &model)
    : m_model(model)
{
}

ChatComposerDrafts::~ChatComposerDrafts() = default;

void ChatComposerDrafts::setDraftText(const QString &text, const OptionalString &key)
{
    const QString draftKey = key.value_or(QString::fromLatin1(transientDraftKey));
    // Compared with what the composer would show, storage included: a draft
    // restored from storage must be clearable even though memory never held it.
    DraftStorage *storage = m_model.draftStorage();
    const QString current = draftText(draftKey).value_or(QString());
    const bool stored = storage && !storage->draft(draftKey).isEmpty();
    if (current == text && !(text.isEmpty() && stored))
        return;
    setSessionDraft(draftKey, text);
    if (!storage)
        return;
    const QStringList letGo = storage->setDraft(text, draftKey);
    if (letGo.isEmpty())
        return;
    // Memory follows the store: a draft shown as kept would be gone after
    // the next start.
    for (const QString &gone : letGo)
        m_sessionDrafts.remove(gone);
    Q_EMIT draftsLetGo(letGo);
}

bool ChatComposerDrafts::consumeAuthorizedComposerDraftCarry(const OptionalString &from,
                                                             const OptionalString &to)
{
    if (!m_authorizedComposerDraftCarry || !to)
        return false;
    if (m_authorizedComposerDraftCarry->from != from || m_authorizedComposerDraftCarry->to != *to)
        return false;
    m_authorizedComposerDraftCarry.reset();
    return true;
}

ChatComposerDrafts::OptionalString ChatComposerDrafts::draftText(const OptionalString &key) const
{
    const QString draftKey = key.value_or(QString::fromLatin1(transientDraftKey));
    if (const auto held = m_sessionDrafts.constFind(draftKey); held != m_sessionDrafts.cend())
        return *held;
    if (DraftStorage *storage = m_model.draftStorage()) {
        const QString stored = storage->draft(draftKey);
        if (!stored.isEmpty())
            return stored;
    }
    return std::nullopt;
}

void ChatComposerDrafts::setSessionDraft(const QString &key, const QString &text)
{
    if (text.isEmpty())
        m_sessionDrafts.remove(key);
    else
        m_sessionDrafts.insert(key, text);
}

void ChatComposerDrafts::hydrateDraftsIfNeeded()
{
    if (m_didHydrateDrafts)
        return;
    m_didHydrateDrafts = true;
    DraftStorage *storage = m_model.draftStorage();
    m_sessionDrafts = storage ? storage->allDrafts() : QHash<QString, QString>();
    m_sessionDrafts.remove(QString::fromLatin1(transientDraftKey));
}

void ChatComposerDrafts::forgetComposerDraft(const QString &key)
{
    m_sessionDrafts.remove(key);
    if (DraftStorage *storage = m_model.draftStorage())
        storage->removeDraft(key);
}

} // namespace vantor
