#pragma once

#include "app/updates/ReleaseNote.h"
#include "app/updates/ReleaseNoteListModel.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

// Decides, once per process, whether the user has release notes newer than the
// build they last acknowledged, and presents them; also shows the whole
// catalogue on demand. Its only stored state is "whatsNew.lastShownBuild".
class WhatsNewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root view makes the one release-notes controller")
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged)
    Q_PROPERTY(int mode READ modeValue NOTIFY modeChanged)
    // The pending notes as the sheet shows them.
    Q_PROPERTY(vantor::app::ReleaseNoteListModel *pending READ pendingRows CONSTANT)

public:
    enum class Mode { Automatic, Manual };
    Q_ENUM(Mode)

    static constexpr char lastShownBuildKey[] = "whatsNew.lastShownBuild";
    static constexpr char onboardingCompletedKey[] = "onboardingCompleted";

    using CatalogProvider = std::function<QList<ReleaseNote>()>;
    using BuildProvider = std::function<std::optional<qint64>()>;

    // The process-wide controller over the standard defaults, the built-in
    // catalogue and the compiled-in build number.
    static WhatsNewController &shared();

    WhatsNewController(platform::Defaults *defaults, CatalogProvider catalogProvider,
                       BuildProvider currentBuildProvider, bool wasOnboardedAtLaunch,
                       QObject *parent = nullptr);
    explicit WhatsNewController(QObject *parent = nullptr);

    const QList<ReleaseNote> &pending() const { return m_pending; }
    ReleaseNoteListModel *pendingRows() { return &m_pendingRows; }
    bool isPresented() const { return m_isPresented; }
    void setPresented(bool presented);
    Mode mode() const { return m_mode; }
    int modeValue() const { return int(m_mode); }
    std::optional<qint64> acknowledgedBuild() const { return m_acknowledgedBuild; }

    // At most once per process, when the main content is ready.
    Q_INVOKABLE void evaluate();
    // The sheet was dismissed, however that happened.
    Q_INVOKABLE void acknowledge();
    // The whole catalogue, newest first; dismissing it records nothing.
    Q_INVOKABLE void showAll();

    // A signed decimal integer: an optional "+" or "-", then ASCII digits only.
    static std::optional<qint64> parseBuildNumber(const QString &text);
    // The compiled-in build number (VANTOR_BUILD_NUMBER).
    static std::optional<qint64> bundleBuildNumber();
    // Notes with baseline < build <= current, greatest build first (stable).
    static QList<ReleaseNote> pendingNotes(const QList<ReleaseNote> &catalog,
                                           std::optional<qint64> baseline, qint64 current);
    std::optional<qint64> storedLastShownBuild() const;

    // "evaluate", "acknowledge" and "showAll", in call order.
    const QStringList &recordedCalls() const { return m_calls; }

Q_SIGNALS:
    void isPresentedChanged();
    void modeChanged();
    void pendingChanged();

private:
    void setPending(QList<ReleaseNote> notes);
    void setMode(Mode mode);
    void writeBuild(qint64 build);

    platform::Defaults *m_defaults;
    CatalogProvider m_catalogProvider;
    BuildProvider m_currentBuildProvider;
    bool m_wasOnboardedAtLaunch = false;
    QList<ReleaseNote> m_pending;
    ReleaseNoteListModel m_pendingRows;
    bool m_isPresented = false;
    Mode m_mode = Mode::Automatic;
    std::optional<qint64> m_acknowledgedBuild;
    bool m_evaluatedThisProcess = false;
    QStringList m_calls;
};

} // namespace vantor::app
