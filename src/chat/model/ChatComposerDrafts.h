#pragma once

#include "chat/model/ChatModelTypes.h"
#include "chat/model/ComposerInjections.h"
#include "chat/model/ObservedProperty.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace vantor {

class DaemonChatViewModel;

// The composer's state kept per conversation, one per chat session model,
// which owns it: the composer text of every draft key, in memory and in the
// draft store (read once per model), the one-shot permission for a new
// task's draft to follow the task into its session, and what the model asks
// the composer to take (a text, attachments, quoted passages, a seed).
//
// Who calls it: the composer pane and the chat screen's actions, which reach
// it through the model's composerDrafts() for the stored drafts and the
// carry, and follow its injection properties here; the model's
// send, force send, pending-session discard, deletion and open drop the
// drafts and carries they end. It reads the draft store from the model
// and changes nothing else of the model's state.
class ChatComposerDrafts : public QObject
{
    Q_OBJECT

public:
    using OptionalString = std::optional<QString>;
    using OptionalTextInjection = std::optional<ComposerTextInjection>;
    using OptionalAttachmentInjection = std::optional<ComposerAttachmentInjection>;
    using OptionalReplyAnchorInjection =
            std::optional<DaemonChatViewModelTypes::ReplyAnchorInjection>;
    using OptionalComposerSeed = std::optional<DaemonChatViewModelTypes::ComposerSeed>;

    // The draft key used when the composer has none.
    static constexpr auto transientDraftKey = "transient:_no-session";

    // A one-shot permission to carry the composer draft from one key to another.
    struct DraftCarry
    {
        std::optional<QString> from;
        QString to;
    };

    explicit ChatComposerDrafts(DaemonChatViewModel &model);
    ~ChatComposerDrafts() override;

    // ---- What the composer is asked to take.
    VD_OBSERVED(ChatComposerDrafts, OptionalTextInjection, composerInjection, ComposerInjection);
    VD_OBSERVED(ChatComposerDrafts, OptionalAttachmentInjection, attachmentInjection,
                AttachmentInjection);
    VD_OBSERVED(ChatComposerDrafts, OptionalReplyAnchorInjection, replyAnchorInjection,
                ReplyAnchorInjection);
    VD_OBSERVED(ChatComposerDrafts, OptionalComposerSeed, pendingComposerSeed, PendingComposerSeed);

public:
    // ---- Drafts.
    // Once per model: the composer drafts from the draft store.
    void hydrateDraftsIfNeeded();
    bool didHydrateDrafts() const { return m_didHydrateDrafts; }
    const QHash<QString, QString> &sessionDrafts() const { return m_sessionDrafts; }
    // The composer text under a draft key (the transient key without one):
    // in memory first, then stored; none when there is no draft.
    OptionalString draftText(const OptionalString &key) const;
    // The draft in memory only; an empty text removes it.
    void setSessionDraft(const QString &key, const QString &text);
    // Stores the composer text under `key` (the transient key without one),
    // in memory and in the draft store; an empty text removes the draft from
    // both. Nothing happens when the draft already holds this text.
    void setDraftText(const QString &text, const OptionalString &key);
    // The draft leaves memory; the stored one stays.
    void dropDraftInMemory(const QString &key) { m_sessionDrafts.remove(key); }
    // The draft leaves memory and the draft store.
    void forgetComposerDraft(const QString &key);
    // A draft with more text after it, a blank line between.
    static QString draftWithAddition(const QString &existing, const QString &addition)
    {
        if (existing.isEmpty())
            return addition;
        return existing + (existing.endsWith(u'\n') ? QString() : QStringLiteral("\n\n"))
                + addition;
    }

    // ---- The new task's draft carry.
    const std::optional<DraftCarry> &authorizedComposerDraftCarry() const
    {
        return m_authorizedComposerDraftCarry;
    }
    void authorizeDraftCarry(DraftCarry carry)
    {
        m_authorizedComposerDraftCarry = std::move(carry);
    }
    void revokeDraftCarry() { m_authorizedComposerDraftCarry.reset(); }
    // True once for the pair a new task authorized to carry its draft to its
    // session; the authorization is then used up.
    bool consumeAuthorizedComposerDraftCarry(const OptionalString &from, const OptionalString &to);

Q_SIGNALS:
    void composerInjectionChanged();
    void attachmentInjectionChanged();
    void replyAnchorInjectionChanged();
    void pendingComposerSeedChanged();
    // The draft store let the drafts of `keys` go to keep within its bound
    // of conversations (the ones written to longest ago): gone from memory
    // too, for the screen to tell.
    void draftsLetGo(const QStringList &keys);

private:
    DaemonChatViewModel &m_model;
    QHash<QString, QString> m_sessionDrafts;
    bool m_didHydrateDrafts = false;
    std::optional<DraftCarry> m_authorizedComposerDraftCarry;
};

} // namespace vantor
