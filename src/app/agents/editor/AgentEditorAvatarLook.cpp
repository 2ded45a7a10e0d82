/*
 * Chooses the picture that stands for an agent in the editor and offers it to QML. choose() is
 * stateless and works from four inputs; the look object watches a view model and reruns it from
 * refresh(). Each refresh replaces the whole choice and then emits one changed() signal, so the
 * properties move together. The constructor refreshes too, so a generated face is there before a
 * view model is set.
 */
#include "app/agents/editor/AgentEditorAvatarLook.h"

#include "app/agents/editor/AgentEditorViewModel.h"
#include "chat/model/AgentAvatar.h"
#include "design/controls/AgentAvatarPalette.h"

#include <QImage>

namespace vantor::app {

// Decodes the full image and discards it, so each call costs a complete load; refresh() pays this
// each time it runs with an image pending.
bool AgentEditorAvatarChoice::decodes(const QByteArray &bytes)
{
    QImage image;
    return !bytes.isEmpty() && image.loadFromData(bytes) && !image.isNull();
}

QString AgentEditorAvatarChoice::monogramFor(const QString &resolvedDisplayName,
                                             const QString &agentName)
{
    // A display name of blanks only falls back to the agent name: "   " with agent "writer" passes
    // "writer" on, while " Ann " passes "Ann".
    const QString trimmed = resolvedDisplayName.trimmed();
    return design::firstUserCharacter(trimmed.isEmpty() ? agentName : trimmed);
}

AgentEditorAvatarChoice
AgentEditorAvatarChoice::choose(const std::optional<QByteArray> &pendingImage,
                                const std::optional<QString> &avatarURL, const QString &agentName,
                                const QString &resolvedDisplayName)
{
    AgentEditorAvatarChoice choice;
    // The generated face is always worked out: the remote picture shows it
    // while loading and after a failure.
    const std::optional<qint64> heart = agentHeartAvatarIndex(avatarURL);
    // An index found in the avatar reference goes before the one derived from the agent name.
    choice.paletteIndex = heart ? design::AgentAvatarPalette::wrappedIndex(*heart)
                                : design::AgentAvatarPalette::stableIndex(agentName);
    const design::AgentGradientPair pair =
            design::AgentAvatarPalette::pairAtIndex(choice.paletteIndex);
    choice.iconColor = pair.bottom;
    choice.containerColor = pair.containerTint;
    choice.monogram = monogramFor(resolvedDisplayName, agentName);
    // A pending image that does not decode falls through to the remote picture; when neither
    // applies, kind keeps its default, generated.
    if (pendingImage && decodes(*pendingImage)) {
        choice.kind = Kind::picked;
    } else if (const std::optional<QUrl> remote = agentAvatarRemoteURL(avatarURL)) {
        choice.kind = Kind::remote;
        choice.remoteURL = *remote;
    }
    return choice;
}

AgentEditorAvatarLook::AgentEditorAvatarLook(QObject *parent)
    : QObject(parent)
{
    refresh();
}

AgentEditorViewModel *AgentEditorAvatarLook::viewModel() const
{
    return m_viewModel.data();
}

void AgentEditorAvatarLook::setViewModel(AgentEditorViewModel *viewModel)
{
    if (viewModel == m_viewModel)
        return;
    // Without this the previous model would go on triggering refreshes here.
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (viewModel) {
        for (auto signal : {&AgentEditorViewModel::pendingLocalImageDataChanged,
                            &AgentEditorViewModel::currentAvatarURLChanged,
                            &AgentEditorViewModel::agentNameChanged,
                            &AgentEditorViewModel::effectiveDisplayNameChanged})
            connect(viewModel, signal, this, &AgentEditorAvatarLook::refresh);
        // Queued so that refresh() runs after the destructor has finished; m_viewModel is null by
        // then and the branch without a model is taken.
        connect(viewModel, &QObject::destroyed, this, &AgentEditorAvatarLook::refresh,
                Qt::QueuedConnection);
    }
    // Handlers of this signal still read the previous choice; refresh() then replaces it and emits
    // changed().
    Q_EMIT viewModelChanged();
    refresh();
}

QString AgentEditorAvatarLook::kind() const
{
    switch (m_choice.kind) {
    case AgentEditorAvatarChoice::Kind::picked:
        return QStringLiteral("picked");
    case AgentEditorAvatarChoice::Kind::remote:
        return QStringLiteral("remote");
    case AgentEditorAvatarChoice::Kind::generated:
        break;
    }
    return QStringLiteral("generated");
}

void AgentEditorAvatarLook::refresh()
{
    if (!m_viewModel) {
        m_choice = AgentEditorAvatarChoice::choose(std::nullopt, std::nullopt, {}, {});
        m_pickedSource = {};
    } else {
        const std::optional<QByteArray> &picked = m_viewModel->pendingLocalImageData();
        // choose() yields picked only when the optional holds bytes, which is what allows picked
        // to be dereferenced below.
        m_choice = AgentEditorAvatarChoice::choose(picked, m_viewModel->currentAvatarURL(),
                                                   m_viewModel->agentName(),
                                                   m_viewModel->resolvedDisplayName());
        // The rounded image decodes by content, so the type named here is
        // only a label.
        m_pickedSource = m_choice.kind == AgentEditorAvatarChoice::Kind::picked
                ? QUrl(u"data:image/png;base64,"_qs + QString::fromLatin1(picked->toBase64()))
                : QUrl();
    }
    Q_EMIT changed();
}

} // namespace vantor::app
