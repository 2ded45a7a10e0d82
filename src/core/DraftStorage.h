#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QThread;
class QObject;

namespace vantor {

// The keys composer drafts are stored under.
namespace ComposerDraftKey {

// The one draft of a new task whose session does not exist yet.
QString pendingNewTask();
// "session:" followed by the id, unchecked.
QString session(const QString &sessionID);
// The key of the composer: the session's when a session id is given, the
// new-task key when an agent is chosen (flag or non-empty name), else none.
std::optional<QString> resolve(bool agentChosen, const std::optional<QString> &agentName,
                               const std::optional<QString> &sessionID);
// Whether the composer's text moves along when its key changes: only from no
// key to the new-task key.
bool carriesDraft(const std::optional<QString> &oldKey, const std::optional<QString> &newKey);

} // namespace ComposerDraftKey

// Composer drafts by key, bounded in number and length, persisted as one JSON
// object of strings. Changes are written a short while after the last one on a
// background queue of its own, replacing the file atomically; flushNow()
// writes synchronously. Every operation may be called from any thread.
class DraftStorage
{
public:
    struct Configuration
    {
        QUrl fileURL;
        // Most drafts kept; 0 keeps none (a negative bound counts as 0).
        qint64 maxEntries = 200;
        // Most user-perceived characters of one draft.
        qint64 maxLengthPerEntry = 30000;
        // Seconds between a change and the background write.
        double debounce = 0.5;
        // Time source; names the copy of a drafts file that could not be read.
        std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };

        // The application's store: "drafts.json" in the application data
        // folder (created here, mode 0700; the file 0600), 200 drafts of
        // `appMaxLengthPerEntry` characters, 0.5 s. When that folder cannot
        // be made the file URL stays empty and the drafts live in memory only.
        static Configuration standard();
    };
    // A draft of the application may hold more than one message's 30,000
    // characters: the messages a quit took back (an unanswered send and the
    // queue behind it) come back joined in their conversation's draft, which
    // the composer shows whole and sends once shortened. Cutting it here
    // would lose them at the next start without a word.
    static constexpr qint64 appMaxLengthPerEntry = 1'000'000;

    explicit DraftStorage(Configuration config);
    ~DraftStorage();
    DraftStorage(const DraftStorage &) = delete;
    DraftStorage &operator=(const DraftStorage &) = delete;

    const Configuration &config() const { return m_config; }

    // The stored text, or the empty text; reading does not count as use.
    QString draft(const QString &key) const;
    QHash<QString, QString> allDrafts() const;
    // Stores `text` under `key`, cut to the length bound; empty text removes
    // it. Returns the keys whose drafts it let go to stay within the bound of
    // entries (the least recently written), for the caller to tell.
    QStringList setDraft(const QString &text, const QString &key);
    void removeDraft(const QString &key);
    // Writes the current drafts before returning (an empty store writes {}).
    void flushNow();
    // Folds one legacy "pending:" draft into the new-task key.
    void migrateLegacyPendingDrafts();

    // How many times this store has written its file (for diagnostics).
    quint64 writeCount() const;

    struct Shared;

private:
    void scheduleFlush();

    Configuration m_config;
    std::shared_ptr<Shared> m_shared;
    QThread *m_flushThread = nullptr;
    QObject *m_flushContext = nullptr;
};

// The process-wide draft store, made on first use with the standard
// configuration; on creation it folds a legacy new-task draft into
// "pending:new-task" and drops the draft of "transient:_no-session".
DraftStorage &appDraftStorage();
// Writes the process-wide store now when it exists (at quit); otherwise
// does nothing.
void flushAppDraftStorage();

} // namespace vantor
