#pragma once

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor::app {

class AgentEditorViewModel;

// What the editor's avatar row shows: a picked image that decodes, else the
// agent's remote picture, else the generated face (which also stands in
// while the remote picture loads and when it fails).
struct AgentEditorAvatarChoice
{
    enum class Kind { picked, remote, generated };
    Kind kind = Kind::generated;
    // The remote picture's address (kind remote).
    QUrl remoteURL;
    // The generated face: its palette entry, colours and monogram.
    int paletteIndex = 0;
    QColor iconColor;
    QColor containerColor;
    QString monogram;

    static AgentEditorAvatarChoice choose(const std::optional<QByteArray> &pendingImage,
                                          const std::optional<QString> &avatarURL,
                                          const QString &agentName,
                                          const QString &resolvedDisplayName);
    // The first user-perceived character of the trimmed display name, else
    // of the agent name as given; empty when both are empty.
    static QString monogramFor(const QString &resolvedDisplayName, const QString &agentName);
    static bool decodes(const QByteArray &bytes);
};

// The avatar row's choice for QML, recomputed whenever the view model's
// picked image, avatar reference, agent name or display name changes.
class AgentEditorAvatarLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("app/agents/editor/AgentEditorViewModel.h")
    Q_PROPERTY(vantor::app::AgentEditorViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
                       viewModelChanged)
    // "picked", "remote" or "generated".
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    // The picked image as a data address, for a rounded image (kind picked).
    Q_PROPERTY(QUrl pickedImageSource READ pickedImageSource NOTIFY changed)
    Q_PROPERTY(QUrl remoteURL READ remoteURL NOTIFY changed)
    Q_PROPERTY(int paletteIndex READ paletteIndex NOTIFY changed)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY changed)
    Q_PROPERTY(QColor containerColor READ containerColor NOTIFY changed)
    Q_PROPERTY(QString monogram READ monogram NOTIFY changed)

public:
    explicit AgentEditorAvatarLook(QObject *parent = nullptr);

    AgentEditorViewModel *viewModel() const;
    void setViewModel(AgentEditorViewModel *viewModel);
    QString kind() const;
    QUrl pickedImageSource() const { return m_pickedSource; }
    QUrl remoteURL() const { return m_choice.remoteURL; }
    int paletteIndex() const { return m_choice.paletteIndex; }
    QColor iconColor() const { return m_choice.iconColor; }
    QColor containerColor() const { return m_choice.containerColor; }
    QString monogram() const { return m_choice.monogram; }

Q_SIGNALS:
    void viewModelChanged();
    void changed();

private:
    void refresh();

    QPointer<AgentEditorViewModel> m_viewModel;
    AgentEditorAvatarChoice m_choice;
    QUrl m_pickedSource;
};

} // namespace vantor::app
