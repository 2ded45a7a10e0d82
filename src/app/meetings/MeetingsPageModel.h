#pragma once

#include "app/meetings/MeetingJobListModel.h"
#include "meeting/jobs/MeetingJobRecord.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor::meeting {
class MeetingController;
class MeetingTranscriptionJobStore;
} // namespace vantor::meeting

namespace vantor::app {

// One button of a job row.
enum class MeetingJobAction {
    // Opens the cancel confirmation.
    cancel,
    // Opens the same confirmation for a failed job.
    remove,
    // Runs the job again at once.
    retry,
    // Cancels again at once, after a failed clean-up.
    retryCleanup,
};

// How a job row shows its state. Pure: the texts come from the record.
struct MeetingJobRowLook
{
    enum class Tone { accent, destructive, secondary, success };

    QString icon;
    Tone tone = Tone::accent;
    bool showsProgress = true;
    // The reveal button and the context menu's one item.
    bool showsReveal = true;
    QList<MeetingJobAction> actions;

    bool operator==(const MeetingJobRowLook &) const = default;
};

MeetingJobRowLook meetingJobRowLook(const meeting::MeetingJobRecord &job);
// "cancel", "remove", "retry", "retryCleanup".
QString meetingJobActionName(MeetingJobAction action);

// The Meetings page's window onto the application's meeting controller and
// job store: the header's form, the sorted job rows and the one open
// confirmation. It owns no meeting logic; every call only starts work in the
// controller or the job processor, whose effects come back through the
// controller's phase and the store's records.
class MeetingsPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("meeting/control/MeetingController.h")
    Q_MOC_INCLUDE("meeting/jobs/MeetingTranscriptionJobStore.h")
    // None set: the shared controller and the meeting service's store.
    Q_PROPERTY(vantor::meeting::MeetingController *controller READ controller WRITE setController
                       NOTIFY controllerChanged)
    Q_PROPERTY(vantor::meeting::MeetingTranscriptionJobStore *jobStore READ jobStore WRITE
                       setJobStore NOTIFY jobsChanged)
    // "ready", "failure" or "status" (the recording status block).
    Q_PROPERTY(QString headerForm READ headerForm NOTIFY headerChanged)
    Q_PROPERTY(QString failureReason READ failureReason NOTIFY headerChanged)
    Q_PROPERTY(QString readyTitle READ readyTitle NOTIFY headerChanged)
    Q_PROPERTY(QString readySubtitle READ readySubtitle NOTIFY headerChanged)
    // Asked of the capability gate each time the page is drawn (refresh()).
    Q_PROPERTY(bool captureAvailable READ captureAvailable NOTIFY headerChanged)
    // The jobs oldest first, changed in place as the store's records change.
    Q_PROPERTY(vantor::app::MeetingJobListModel *jobs READ jobsModel CONSTANT)
    Q_PROPERTY(int jobCount READ jobCount NOTIFY jobsChanged)
    // The job the confirmation is open for, or an empty text.
    Q_PROPERTY(QString cancellationCandidate READ cancellationCandidate NOTIFY
                       cancellationCandidateChanged)

public:
    // What the page's buttons start. Tests give their own.
    struct Actions
    {
        // The meeting service's cancelMeetingJob and retryMeetingJob.
        std::function<void(const QString &id)> cancel;
        std::function<void(const QString &id)> retry;
        // The desktop's file manager, with the one item selected; `failed`
        // runs when nothing could show it.
        std::function<void(const QUrl &url, std::function<void()> failed)> reveal;
    };

    // The application's controller, store, processor and file manager until
    // set otherwise.
    explicit MeetingsPageModel(QObject *parent = nullptr);
    ~MeetingsPageModel() override;

    meeting::MeetingController *controller() const;
    void setController(meeting::MeetingController *controller);
    meeting::MeetingTranscriptionJobStore *jobStore() const;
    void setJobStore(meeting::MeetingTranscriptionJobStore *store);
    void setActions(Actions actions);
    // Replaces the capability gate's answer; an empty function restores it.
    void setCaptureProbe(std::function<bool()> probe);

    QString headerForm() const;
    QString failureReason() const;
    QString readyTitle() const;
    QString readySubtitle() const;
    bool captureAvailable() const { return m_captureAvailable; }
    const QList<MeetingJobListRow> &jobs() const { return m_rows.rows(); }
    MeetingJobListModel *jobsModel() { return &m_rows; }
    int jobCount() const { return m_rows.rowCount(); }
    QString cancellationCandidate() const { return m_candidate; }

    // Reads the capability gate again.
    Q_INVOKABLE void refresh();
    // The Start button: the controller's manual start while capture is
    // available.
    Q_INVOKABLE void start();
    // A row's button by its action name; a job the store no longer knows is
    // left alone.
    Q_INVOKABLE void trigger(const QString &id, const QString &action);
    // The confirmation's destructive button: cancels the candidate, then
    // closes.
    Q_INVOKABLE void confirmCancellation();
    // "Cancel" or any other way the confirmation closes.
    Q_INVOKABLE void dismissCancellation();
    // The reveal button and menu item: the job's audio, else its folder;
    // revealFailed when both are gone or nothing could show them.
    Q_INVOKABLE void showInFileManager(const QString &id);

Q_SIGNALS:
    void controllerChanged();
    void headerChanged();
    void jobsChanged();
    void cancellationCandidateChanged();
    // Show in File Manager showed nothing; `message` says why.
    void revealFailed(const QString &message);

private:
    void rebuildRows();
    void setCandidate(const QString &id);
    std::optional<meeting::MeetingJobRecord> record(const QString &id) const;

    QPointer<meeting::MeetingController> m_controller;
    QPointer<meeting::MeetingTranscriptionJobStore> m_store;
    QMetaObject::Connection m_phaseConnection;
    QMetaObject::Connection m_startingConnection;
    QMetaObject::Connection m_recordsConnection;
    Actions m_actions;
    std::function<bool()> m_captureProbe;
    bool m_captureAvailable = false;
    // Why capture is unavailable, as the capability gate words it.
    QString m_captureReason;
    MeetingJobListModel m_rows;
    QString m_candidate;
};

} // namespace vantor::app
