#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

class SettingsViewState;

// The Meeting settings pane's state: the custom vocabulary with its unsaved
// draft (kept by the settings view, so it outlives a visit to another pane),
// its validation and save, and the automatic-detection switch. Both
// settings live in the standard defaults, where the transcription jobs and
// the meeting service read them.
class MeetingSettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("app/settings/SettingsFocusRequest.h")
    Q_PROPERTY(vantor::app::SettingsViewState *viewState READ viewState WRITE setViewState NOTIFY
                       changed)
    Q_PROPERTY(
            bool autoDetectEnabled READ autoDetectEnabled WRITE setAutoDetectEnabled NOTIFY changed)
    Q_PROPERTY(QString savedVocabulary READ savedVocabulary NOTIFY changed)
    // The draft, else the saved text: what the editor shows.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(int termCount READ termCount NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    // The validation message, empty when the terms are valid.
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool dirty READ dirty NOTIFY changed)
    // "unsaved", "saved" or "" (none, or a message shows instead).
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    // Asked of the capability gate each time the pane is drawn (refresh()).
    Q_PROPERTY(bool captureAvailable READ captureAvailable NOTIFY changed)

public:
    static constexpr QStringView autoDetectKey = u"meetingAutoDetectEnabled";

    // The standard defaults and the meeting service's detection setting.
    explicit MeetingSettingsModel(QObject *parent = nullptr);
    ~MeetingSettingsModel() override;

    void setDefaults(platform::Defaults *defaults);
    // Runs after each change of the switch.
    void setApplyAutoDetect(std::function<void()> apply);
    // Replaces the capability gate's answer; an empty function restores it.
    void setCaptureProbe(std::function<bool()> probe);

    SettingsViewState *viewState() const;
    void setViewState(SettingsViewState *state);

    bool autoDetectEnabled() const;
    void setAutoDetectEnabled(bool on);
    QString savedVocabulary() const;
    QString text() const;
    int termCount() const;
    QString countText() const;
    QString message() const;
    bool dirty() const { return text() != savedVocabulary(); }
    QString status() const;
    bool canSave() const { return dirty() && message().isEmpty(); }
    bool captureAvailable() const { return m_captureAvailable; }

    // On appearing: without a draft, the saved text becomes the draft.
    Q_INVOKABLE void appear();
    // Every edit of the editor.
    Q_INVOKABLE void setText(const QString &text);
    // Saves the terms one a line, trimmed and without repeats; nothing when
    // they are invalid.
    Q_INVOKABLE void save();
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> draft() const;
    void setDraft(std::optional<QString> draft);
    platform::Defaults &defaults() const;

    platform::Defaults *m_defaults = nullptr;
    QPointer<SettingsViewState> m_viewState;
    // Without a settings view (tests of the pane alone).
    std::optional<QString> m_localDraft;
    std::function<void()> m_applyAutoDetect;
    std::function<bool()> m_captureProbe;
    bool m_captureAvailable = false;
    QMetaObject::Connection m_draftConnection;
};

} // namespace vantor::app
