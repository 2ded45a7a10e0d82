#pragma once

#include "platform/WebEngine.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {

// Serves local image files to the transcript page under
// "vantor-image://attachment/<percent-encoded attachment id>" without giving
// the page the file system: only files registered here, by absolute path
// without symbolic links, are answered. Files are streamed in chunks off the
// GUI thread; a request stopped before or while streaming hears nothing more.
//
// Registration, removal, starting and stopping run on the GUI thread.
class VantorImageSchemeHandler : public QObject
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView scheme {"vantor-image"};
    static constexpr QLatin1StringView host {"attachment"};
    static constexpr QLatin1StringView urlPrefix {"vantor-image://attachment/"};
    static constexpr qint64 chunkSize = 262144;
    static constexpr qint64 imageDataLimit = 52428800;

    // Makes the scheme known to the web engine; must run before it is
    // loaded (platform/WebEngine.h).
    static void registerUrlScheme();

    struct Entry
    {
        // Absolute, without symbolic links.
        QString filePath;
        // As registered; may be empty.
        QString mimeType;
        bool operator==(const Entry &) const = default;
    };

    using RequestError = platform::web::RequestError;

    // One request for an image. The web engine's jobs are wrapped in one;
    // tests supply their own. Every call comes on the GUI thread, and none
    // after didFinish, didFail or a stop.
    class Request
    {
    public:
        virtual ~Request();
        virtual QUrl url() const = 0;
        virtual void didReceiveResponse(const QByteArray &mimeType, qint64 size) = 0;
        // `taken` is to be called (on the GUI thread) once the chunk has been
        // consumed; the next chunk is read only then.
        virtual void didReceiveData(const QByteArray &chunk, std::function<void()> taken) = 0;
        virtual void didFinish() = 0;
        virtual void didFail(RequestError error) = 0;
    };

    explicit VantorImageSchemeHandler(QObject *parent = nullptr);
    ~VantorImageSchemeHandler() override;

    // The URL under which the page finds the file, or none when refused: an
    // empty id or path, a relative path, a ".." component, a path through a
    // symbolic link, or anything but an existing regular file. The same id
    // registered again serves the new file.
    std::optional<QString> registerAttachment(const QString &id, const QString &path,
                                              const QString &mimeType);
    // Requests already running keep their file.
    void removeAllEntries();
    std::optional<Entry> lookupEntry(const QUrl &url) const;

    // The bytes behind a URL of this scheme, read off the GUI thread; none
    // for an unknown URL, a file that is gone or no longer regular, a file
    // larger than imageDataLimit, or a read error.
    QCoro::Task<std::optional<QByteArray>> imageData(const QString &urlText) const;

    // The size of a regular file reached without symbolic links.
    static std::optional<qint64> regularFileSize(const QString &path);

    void startTask(std::shared_ptr<Request> request);
    void stopTask(const Request *request);

    // What a view's profile installs for the scheme, made on the first
    // call; null while the web engine is not loaded.
    QObject *engineHandler();
    void requestStarted(const platform::WebSchemeJob &job);

    // Internal; shared with the file tasks.
    struct StateStore;
    struct TaskContext;

private:
    std::shared_ptr<StateStore> m_state;
    QPointer<QObject> m_engineHandler;
};

} // namespace vantor
