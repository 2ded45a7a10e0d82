#pragma once

#include "computeruse/runtime/ComputerUseDecisionWaiting.h"
#include "computeruse/statusitem/ComputerUseStatusItemPresentation.h"
#include "engine/computeruse/ComputerUseControl.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>

class QQmlEngine;

namespace vantor {

class ComputerUseControlRuntime;

// Opens the chat task that owns a computer-use lease in the main window. The
// application implements it with a task-window request to resume the session.
class ComputerUseTaskOpener
{
public:
    virtual ~ComputerUseTaskOpener() = default;
    virtual void openTask(const QString &sessionID) = 0;
};

// What one installed content of the control panel shows: the presentation it
// was built for, fixed, and the runtime's error text, in-flight flags and
// preview state, followed live. Its buttons call the runtime.
class ComputerUseControlPanelView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    // source · targetApp · mode
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString action READ action CONSTANT)
    Q_PROPERTY(QString mode READ mode CONSTANT)
    Q_PROPERTY(bool isDegraded READ isDegraded CONSTANT)
    Q_PROPERTY(bool hasError READ hasError NOTIFY runtimeChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY runtimeChanged)
    Q_PROPERTY(QString pauseResumeTitle READ pauseResumeTitle CONSTANT)
    Q_PROPERTY(bool pauseResumeEnabled READ pauseResumeEnabled NOTIFY runtimeChanged)
    Q_PROPERTY(bool showsTakeOver READ showsTakeOver CONSTANT)
    Q_PROPERTY(bool takeOverEnabled READ takeOverEnabled NOTIFY runtimeChanged)
    Q_PROPERTY(bool stopEnabled READ stopEnabled NOTIFY runtimeChanged)
    // A pause, resume or take-over is waiting for the engine's answer.
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY runtimeChanged)
    Q_PROPERTY(bool showsPreviewButton READ showsPreviewButton NOTIFY runtimeChanged)
    // A consequential action waits for the person's decision while its
    // confirmation window is out of sight.
    Q_PROPERTY(bool decisionWaits READ decisionWaits NOTIFY runtimeChanged)

public:
    ComputerUseControlPanelView(ComputerUseControlRuntime *runtime,
                                ComputerUseStatusItemPresentation presentation,
                                std::function<void()> openTask,
                                ComputerUseDecisionWaiting *decision = nullptr,
                                QObject *parent = nullptr);

    const ComputerUseStatusItemPresentation &presentation() const { return m_presentation; }
    QString title() const { return m_presentation.title(); }
    QString subtitle() const;
    QString action() const { return m_presentation.action; }
    QString mode() const { return m_presentation.mode; }
    bool isDegraded() const { return m_presentation.isDegraded; }
    // Shown even when the text is empty.
    bool hasError() const;
    QString errorMessage() const;
    QString pauseResumeTitle() const;
    bool pauseResumeEnabled() const;
    bool showsTakeOver() const;
    bool takeOverEnabled() const;
    bool stopEnabled() const;
    bool isWorking() const;
    // A preview is held but not on show (the user hid it).
    bool showsPreviewButton() const;
    bool decisionWaits() const { return m_decision && m_decision->unseen(); }

    // Each command starts on the main thread and returns at once; the
    // runtime's flags and error text carry the outcome back.
    Q_INVOKABLE void pauseResume();
    Q_INVOKABLE void takeOver();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void showPreview();
    Q_INVOKABLE void openTask();
    // The confirmation's window back in sight.
    Q_INVOKABLE void showConfirmation();

Q_SIGNALS:
    void runtimeChanged();

private:
    QString leaseState() const { return m_presentation.activity.leaseState.rawValue(); }
    void send(ComputerUseControlAction action);

    QPointer<ComputerUseControlRuntime> m_runtime;
    ComputerUseStatusItemPresentation m_presentation;
    std::function<void()> m_openTask;
    QPointer<ComputerUseDecisionWaiting> m_decision;
};

// The floating control panel of the status item: a frameless window above
// every other on every desktop (ordinary mode), or a titled regular window
// that the window list shows (integration-validation mode). Made once, then
// only shown and hidden; every installation gives it a new content.
class ComputerUseControlPanel : public QObject
{
    Q_OBJECT

public:
    enum class Mode { ordinary, integrationValidation };
    static constexpr int width = 320;
    static constexpr int minimumHeight = 240;
    static constexpr int cornerRadius = 14;

    // Null when the window cannot be made (logged).
    static ComputerUseControlPanel *create(QQmlEngine &engine, Mode mode,
                                           ComputerUseControlRuntime *runtime,
                                           ComputerUseTaskOpener *opener,
                                           ComputerUseDecisionWaiting *decision = nullptr,
                                           QObject *parent = nullptr);
    ~ComputerUseControlPanel() override;

    Mode mode() const { return m_mode; }
    QQuickWindow *window() const { return m_window; }
    ComputerUseControlPanelView *view() const { return m_view; }
    bool isVisible() const;
    // Replaces the content for `presentation` and fits the height (at least
    // `minimumHeight`, always `width` wide); the position stays.
    void installPanelContent(const ComputerUseStatusItemPresentation &presentation);
    // Contents installed so far, for tests.
    int installCount() const { return m_installCount; }
    void orderOut();

Q_SIGNALS:
    // Escape in the panel: it has ordered itself out.
    void dismissed();

private Q_SLOTS:
    void dismissByKey();
    // The content's own height, never under the minimum; the width is fixed.
    void fitHeight();

private:
    ComputerUseControlPanel(QQuickWindow *window, Mode mode, ComputerUseControlRuntime *runtime,
                            ComputerUseTaskOpener *opener, ComputerUseDecisionWaiting *decision,
                            QObject *parent);
    void cutCorners();
    void openActivityTask(const QString &sessionID);

    QPointer<QQuickWindow> m_window;
    Mode m_mode;
    QPointer<ComputerUseControlRuntime> m_runtime;
    ComputerUseTaskOpener *m_opener;
    QPointer<ComputerUseDecisionWaiting> m_decision;
    QPointer<ComputerUseControlPanelView> m_view;
    int m_installCount = 0;
};

} // namespace vantor
