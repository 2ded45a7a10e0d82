/*
 * Keeps the avatar picker's preview in step with the editor's view model. Getters compute their
 * answers on demand from that view model plus two pieces of local state, the preview address and
 * the pick error, and a single changed signal tells bindings to read them all again. A picked file
 * is read, checked and encoded before any state changes. Picking an image and choosing a generated
 * face exclude each other, so each path undoes what the other left in the view model.
 */
#include "app/agents/editor/AvatarPickerModel.h"

#include "app/agents/editor/AgentEditorAvatarLook.h"
#include "app/agents/editor/AgentEditorViewModel.h"
#include "chat/model/AgentAvatar.h"
#include "design/controls/AgentAvatarPalette.h"
#include "design/controls/HeartMark.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace vantor::app {

AvatarPickerModel::ImageFile AvatarPickerModel::readImageFile(const QString &path)
{
    const auto unreadable = [] {
        return ImageFile {std::nullopt, qtTrId("Couldn't read the image file")};
    };
    // The size decides before anything is read, so a huge file never lands
    // in memory; a file that changes meanwhile is held to the limit too.
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return unreadable();
    if (info.size() > maximumImageBytes)
        return {std::nullopt, qtTrId("Image must be under 2 MB")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable();
    // One byte past the limit is enough to tell the cases apart: 2,097,152 bytes pass, while a
    // file that has grown yields 2,097,153 and is refused below.
    QByteArray bytes = file.read(maximumImageBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return unreadable();
    if (bytes.size() > maximumImageBytes)
        return {std::nullopt, qtTrId("Image must be under 2 MB")};
    // Bytes that are no image would become the agent's face on the next
    // save: they are refused here.
    QImage image;
    // The format is detected from the content, not the file name. The decoded image is only a
    // test; the caller gets the original bytes.
    if (bytes.isEmpty() || !image.loadFromData(bytes) || image.isNull())
        return unreadable();
    return {std::move(bytes), QString()};
}

QString AvatarPickerModel::mediaTypeFor(const QString &fileName)
{
    // Only the part after the last dot counts, so "a.webp.JPG" gives "image/jpeg".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg")
        return QStringLiteral("image/jpeg");
    if (suffix == u"webp")
        return QStringLiteral("image/webp");
    return QStringLiteral("image/png");
}

QString AvatarPickerModel::heartReference(int index)
{
    return u"vantor-heart://"_qs + QString::number(index);
}

AvatarPickerModel::AvatarPickerModel(QObject *parent)
    : QObject(parent)
{
}

AgentEditorViewModel *AvatarPickerModel::viewModel() const
{
    // The view model is not owned here. The QPointer turns null when it is destroyed, so the
    // getters check for null.
    return m_viewModel.data();
}

void AvatarPickerModel::setViewModel(AgentEditorViewModel *viewModel)
{
    if (viewModel == m_viewModel)
        return;
    // Without this, the former view model would go on triggering changed here.
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (viewModel) {
        for (auto signal :
             {&AgentEditorViewModel::pendingLocalImageDataChanged,
              &AgentEditorViewModel::currentAvatarURLChanged,
              &AgentEditorViewModel::agentNameChanged, &AgentEditorViewModel::isDefaultAgentChanged,
              &AgentEditorViewModel::effectiveDisplayNameChanged})
            connect(viewModel, signal, this, &AvatarPickerModel::changed);
    }
    Q_EMIT changed();
}

QString AvatarPickerModel::previewKind() const
{
    // A picked image wins over a stored address, and the generated face is what remains when both
    // are empty.
    if (!m_localPreviewSource.isEmpty())
        return QStringLiteral("local");
    if (!remoteURL().isEmpty())
        return QStringLiteral("remote");
    return QStringLiteral("generated");
}

QUrl AvatarPickerModel::remoteURL() const
{
    if (!m_viewModel)
        return {};
    return agentAvatarRemoteURL(m_viewModel->currentAvatarURL()).value_or(QUrl());
}

QVariant AvatarPickerModel::pickErrorValue() const
{
    return m_pickError ? QVariant(*m_pickError) : QVariant();
}

qint64 AvatarPickerModel::currentHue() const
{
    if (!m_viewModel)
        return 0;
    if (const std::optional<qint64> heart = agentHeartAvatarIndex(m_viewModel->currentAvatarURL()))
        return *heart;
    return design::AgentAvatarPalette::stableIndex(m_viewModel->agentName());
}

int AvatarPickerModel::selectedHue() const
{
    // A pending or remote image hides the generated face, so no colour cell may appear selected.
    if (!m_viewModel || m_viewModel->pendingLocalImageData() || !remoteURL().isEmpty())
        return -1;
    const qint64 hue = currentHue();
    // The range is checked at 64 bits before narrowing; a stored 4294967296 cast first would
    // become 0 and select the first cell.
    return hue >= 0 && hue < design::AgentAvatarPalette::count ? int(hue) : -1;
}

bool AvatarPickerModel::isDefaultAgent() const
{
    return m_viewModel && m_viewModel->isDefaultAgent();
}

QString AvatarPickerModel::monogram() const
{
    if (!m_viewModel)
        return {};
    return AgentEditorAvatarChoice::monogramFor(m_viewModel->effectiveDisplayName(),
                                                m_viewModel->agentName());
}

QVariantMap AvatarPickerModel::colorsAt(double index) const
{
    if (isDefaultAgent())
        return {{u"iconColor"_qs, design::HeartMarkShape::brandGlow()},
                {u"containerColor"_qs, design::HeartMarkShape::brandContainerTint()}};
    // The cast drops the fraction, so 2.9 counts as 2, before the index is wrapped into the
    // palette.
    const design::AgentGradientPair pair = design::AgentAvatarPalette::pairAtIndex(
            design::AgentAvatarPalette::wrappedIndex(static_cast<qint64>(index)));
    return {{u"iconColor"_qs, pair.bottom}, {u"containerColor"_qs, pair.containerTint}};
}

void AvatarPickerModel::reset()
{
    // Only the picker's own state is cleared; data pending in the view model stays.
    m_localPreviewSource.clear();
    m_pickError.reset();
    Q_EMIT changed();
}

bool AvatarPickerModel::pickImageFile(const QList<QUrl> &files)
{
    if (!m_viewModel || files.isEmpty() || !files.first().isLocalFile())
        return false;
    const QString path = files.first().toLocalFile();
    ImageFile read = readImageFile(path);
    // On failure an earlier picked image and its preview stay as they were.
    if (!read.bytes) {
        setPickError(read.error);
        return false;
    }
    const QString mediaType = mediaTypeFor(path);
    // The preview is set before the view model, whose change signals are relayed and may make
    // bindings read previewKind at once. The encoding must also come before the bytes are moved
    // away below.
    m_localPreviewSource = QUrl(u"data:"_qs + mediaType + u";base64,"_qs
                                + QString::fromLatin1(read.bytes->toBase64()));
    m_pickError.reset();
    m_viewModel->setPendingLocalImageData(std::move(read.bytes));
    m_viewModel->setPendingLocalImageMIMEType(mediaType);
    m_viewModel->setCurrentAvatarURL(std::nullopt);
    Q_EMIT changed();
    return true;
}

void AvatarPickerModel::clearLocalChoice()
{
    // Callers must have checked m_viewModel, as it is used here unguarded.
    m_viewModel->setPendingLocalImageData(std::nullopt);
    m_localPreviewSource.clear();
    m_pickError.reset();
    Q_EMIT changed();
}

void AvatarPickerModel::useBotIcon()
{
    if (!m_viewModel)
        return;
    m_viewModel->setCurrentAvatarURL(std::nullopt);
    clearLocalChoice();
}

void AvatarPickerModel::selectHue(int index)
{
    if (!m_viewModel)
        return;
    m_viewModel->setCurrentAvatarURL(heartReference(index));
    clearLocalChoice();
}

void AvatarPickerModel::setPickError(std::optional<QString> error)
{
    // Repeating the same error emits nothing.
    if (m_pickError == error)
        return;
    m_pickError = std::move(error);
    Q_EMIT changed();
}

} // namespace vantor::app
