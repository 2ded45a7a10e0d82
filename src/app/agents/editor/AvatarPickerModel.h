#pragma once

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace vantor::app {

class AgentEditorViewModel;

// The avatar picker's own state and choices over the editor's view model:
// the image just picked (for the preview), the last error of a pick, the
// hue in force and which colour cell is selected. Every choice is written
// into the view model at once; the picker uploads nothing. One instance
// lives for one presentation of the sheet. GUI thread only.
class AvatarPickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("app/agents/editor/AgentEditorViewModel.h")
    Q_PROPERTY(vantor::app::AgentEditorViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY
                       changed)
    // "local" (the image just picked), "remote" (the stored image address)
    // or "generated".
    Q_PROPERTY(QString previewKind READ previewKind NOTIFY changed)
    // The picked image as a data address (kind local).
    Q_PROPERTY(QUrl localPreviewSource READ localPreviewSource NOTIFY changed)
    Q_PROPERTY(QUrl remoteURL READ remoteURL NOTIFY changed)
    // The last pick's error text, or null.
    Q_PROPERTY(QVariant pickError READ pickErrorValue NOTIFY changed)
    // The stored heart index, else the palette entry of the agent's name;
    // not wrapped, so an index past the palette selects no cell.
    Q_PROPERTY(qint64 currentHue READ currentHue NOTIFY changed)
    // The selected colour cell, or -1 for none.
    Q_PROPERTY(int selectedHue READ selectedHue NOTIFY changed)
    Q_PROPERTY(bool isDefaultAgent READ isDefaultAgent NOTIFY changed)
    // The generated face's monogram for a named agent.
    Q_PROPERTY(QString monogram READ monogram NOTIFY changed)

public:
    // Files larger than this are refused before they are read.
    static constexpr qint64 maximumImageBytes = 2'097'152;

    // What reading a picked file gave: its bytes, or the text of the error.
    struct ImageFile
    {
        std::optional<QByteArray> bytes;
        QString error;
    };
    // Looks at the size first and reads only a file within the limit; the
    // bytes must decode as an image.
    static ImageFile readImageFile(const QString &path);
    // By the file name's extension in lower case: "image/jpeg" for jpg and
    // jpeg, "image/webp" for webp, else "image/png". The bytes are not
    // looked at.
    static QString mediaTypeFor(const QString &fileName);
    // The heart reference of a palette index.
    static QString heartReference(int index);

    explicit AvatarPickerModel(QObject *parent = nullptr);

    AgentEditorViewModel *viewModel() const;
    void setViewModel(AgentEditorViewModel *viewModel);
    QString previewKind() const;
    QUrl localPreviewSource() const { return m_localPreviewSource; }
    QUrl remoteURL() const;
    QVariant pickErrorValue() const;
    const std::optional<QString> &pickError() const { return m_pickError; }
    qint64 currentHue() const;
    int selectedHue() const;
    bool isDefaultAgent() const;
    QString monogram() const;

    // { iconColor, containerColor } of the generated face of hue `index`
    // (taken modulo the palette); the heart colours for the default agent.
    Q_INVOKABLE QVariantMap colorsAt(double index) const;
    // A new presentation: no picked image shown, no error.
    Q_INVOKABLE void reset();
    // The upload choice with the file the chooser gave. No file changes
    // nothing; a refused one sets only the error. True when it was taken.
    Q_INVOKABLE bool pickImageFile(const QList<QUrl> &files);
    // Back to the generated face of the agent's own colour.
    Q_INVOKABLE void useBotIcon();
    // The generated face in palette colour `index`.
    Q_INVOKABLE void selectHue(int index);

Q_SIGNALS:
    void changed();

private:
    void clearLocalChoice();
    void setPickError(std::optional<QString> error);

    QPointer<AgentEditorViewModel> m_viewModel;
    QUrl m_localPreviewSource;
    std::optional<QString> m_pickError;
};

} // namespace vantor::app
