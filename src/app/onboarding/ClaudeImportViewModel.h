#pragma once

#include "app/onboarding/ImportLineListModel.h"
#include "engine/client/ClaudeMigrationClient.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>

#include <memory>
#include <optional>

namespace vantor::app {

// The import of a Claude Code configuration as a two-step talk with the
// engine: a preview of the plan, then applying it by its id. Every failure
// ends in `failed` with a message ready to show and whether Retry is offered.
// One model per import sheet; main thread only; one engine call at a time,
// and a call that was cancelled or superseded never changes the phase.
class ClaudeImportViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "idle", "loadingPreview", "preview", "applying", "result" or "failed".
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(bool planStaleNotice READ planStaleNotice NOTIFY phaseChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY phaseChanged)
    Q_PROPERTY(bool retryable READ retryable NOTIFY phaseChanged)
    // The preview screen.
    Q_PROPERTY(QStringList importRows READ importRows NOTIFY phaseChanged)
    Q_PROPERTY(bool canImport READ canImport NOTIFY phaseChanged)
    // The plan's skipped items: name and category.
    Q_PROPERTY(vantor::app::ImportLineListModel *skipRows READ skipRowModel CONSTANT)
    // The result screen.
    Q_PROPERTY(bool partialResult READ partialResult NOTIFY phaseChanged)
    // The result's categories: name, count and note.
    Q_PROPERTY(vantor::app::ImportLineListModel *countRows READ countRowModel CONSTANT)
    Q_PROPERTY(QString failureLine READ failureLine NOTIFY phaseChanged)
    Q_PROPERTY(QStringList missingKeyLines READ missingKeyLines NOTIFY phaseChanged)
    Q_PROPERTY(QStringList unsupportedFieldLines READ unsupportedFieldLines NOTIFY phaseChanged)
    Q_PROPERTY(QString skippedHeader READ skippedHeader NOTIFY phaseChanged)
    Q_PROPERTY(QStringList skippedLines READ skippedLines NOTIFY phaseChanged)
    Q_PROPERTY(bool showsGlobalRulesNote READ showsGlobalRulesNote NOTIFY phaseChanged)

public:
    enum class Phase { idle, loadingPreview, preview, applying, result, failed };

    // A new engine client on the configured port, as each sheet gets one.
    explicit ClaudeImportViewModel(QObject *parent = nullptr);
    explicit ClaudeImportViewModel(std::shared_ptr<const ClaudeMigrationClient> client,
                                   QObject *parent = nullptr);
    ~ClaudeImportViewModel() override;

    Phase phase() const { return m_phase; }
    QString phaseName() const;
    const std::optional<ClaudeMigratePreview> &preview() const { return m_preview; }
    const std::optional<ClaudeMigrateApplyResult> &result() const { return m_result; }
    bool planStaleNotice() const { return m_planStaleNotice; }
    const QString &failureMessage() const { return m_failureMessage; }
    bool retryable() const { return m_retryable; }
    const QString &applyingPlanID() const { return m_applyingPlanID; }

    // A fresh flow: the running call is dropped, the stale retry is allowed
    // once more, and a preview is asked for.
    Q_INVOKABLE void loadPreview();
    // Only in `preview`: applies the shown plan.
    Q_INVOKABLE void apply();
    // Back to `idle`; a running call's answer is dropped.
    Q_INVOKABLE void cancel();
    // The sheet appeared: a preview starts only from `idle`.
    Q_INVOKABLE void sheetShown();

    // What the screens show, from the current preview or result.
    QStringList importRows() const;
    bool canImport() const;
    QList<ImportLine> skipRows() const;
    ImportLineListModel *skipRowModel() { return &m_skipRows; }
    bool partialResult() const;
    QList<ImportLine> countRows() const;
    ImportLineListModel *countRowModel() { return &m_countRows; }
    QString failureLine() const;
    QStringList missingKeyLines() const;
    QStringList unsupportedFieldLines() const;
    QString skippedHeader() const;
    QStringList skippedLines() const;
    bool showsGlobalRulesNote() const;

    // A category's count on the result screen.
    static QString countText(const ClaudeMigrateApplyResult::CountValue &completed,
                             const ClaudeMigrateApplyResult::CountValue &planned);
    // How much the plan imports in all.
    static qint64 totalToImport(const ClaudeMigratePreview &preview);
    // The failed screen's message for a preview that failed.
    static QString previewFailureMessage(const std::exception &error);

Q_SIGNALS:
    void phaseChanged();

private:
    struct Token
    {
        bool cancelled = false;
    };

    void setPhase(Phase phase);
    void setFailed(const QString &message, bool retryable);
    std::shared_ptr<Token> startTask();
    QCoro::Task<> runPreview(QPointer<ClaudeImportViewModel> self, std::shared_ptr<Token> token,
                             bool staleNotice);
    QCoro::Task<> runApply(QPointer<ClaudeImportViewModel> self, std::shared_ptr<Token> token,
                           QString planId);
    // True when the flow goes on with a new preview (the one stale retry).
    bool handleApplyError(const ClaudeMigrateError &error);

    std::shared_ptr<const ClaudeMigrationClient> m_client;
    Phase m_phase = Phase::idle;
    std::optional<ClaudeMigratePreview> m_preview;
    bool m_planStaleNotice = false;
    QString m_applyingPlanID;
    std::optional<ClaudeMigrateApplyResult> m_result;
    QString m_failureMessage;
    bool m_retryable = false;
    std::shared_ptr<Token> m_current;
    bool m_staleRetried = false;
    ImportLineListModel m_skipRows;
    ImportLineListModel m_countRows;
};

} // namespace vantor::app
