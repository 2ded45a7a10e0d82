#include "computeruse/statusitem/ComputerUseControlPanel.h"

#include "computeruse/runtime/ComputerUseControlRuntime.h"
#include "platform/Log.h"
#include "platform/OverlayWindows.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

VANTOR_DEFINE_LOG(lcControlPanel, "computeruse.control-panel")

namespace vantor {

// ---- The content

ComputerUseControlPanelView::ComputerUseControlPanelView(
        ComputerUseControlRuntime *runtime, ComputerUseStatusItemPresentation presentation,
        std::function<void()> openTask, ComputerUseDecisionWaiting *decision, QObject *parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_presentation(std::move(presentation))
    , m_openTask(std::move(openTask))
    , m_decision(decision)
{
    if (decision)
        connect(decision, &ComputerUseDecisionWaiting::changed, this,
                &ComputerUseControlPanelView::runtimeChanged);
    if (!runtime)
        return;
    connect(runtime, &ComputerUseControlRuntime::controlStateChanged, this,
            &ComputerUseControlPanelView::runtimeChanged);
    connect(runtime, &ComputerUseControlRuntime::previewChanged, this,
            &ComputerUseControlPanelView::runtimeChanged);
    // The visible preview also depends on the activity.
    connect(&runtime->activityStore(), &ComputerUseActivityStore::presentationChanged, this,
            &ComputerUseControlPanelView::runtimeChanged);
}

QString ComputerUseControlPanelView::subtitle() const
{
    const QString s = ComputerUseStatusItemPresentation::separator();
    return m_presentation.source + s + m_presentation.targetApp + s + m_presentation.mode;
}

bool ComputerUseControlPanelView::hasError() const
{
    return m_runtime && m_runtime->controlErrorMessage().has_value();
}

QString ComputerUseControlPanelView::errorMessage() const
{
    return m_runtime ? m_runtime->controlErrorMessageText() : QString();
}

QString ComputerUseControlPanelView::pauseResumeTitle() const
{
    if (leaseState() == u"paused")
        //% "Resume"
        return qtTrId("Resume");
    //% "Pause"
    return qtTrId("Pause");
}

bool ComputerUseControlPanelView::pauseResumeEnabled() const
{
    const QString l = leaseState();
    return m_runtime && !isDegraded() && !m_runtime->isControlInFlight()
            && (l == u"active" || l == u"paused");
}

bool ComputerUseControlPanelView::showsTakeOver() const
{
    return leaseState() != u"paused";
}

bool ComputerUseControlPanelView::takeOverEnabled() const
{
    return m_runtime && !isDegraded() && !m_runtime->isControlInFlight()
            && leaseState() == u"active";
}

bool ComputerUseControlPanelView::isWorking() const
{
    return m_runtime && m_runtime->isControlInFlight();
}

bool ComputerUseControlPanelView::stopEnabled() const
{
    return m_runtime && !m_runtime->isStopInFlight() && leaseState() != u"stopping";
}

bool ComputerUseControlPanelView::showsPreviewButton() const
{
    return m_runtime && m_runtime->previewFrame() && !m_runtime->visiblePreviewFrame();
}

void ComputerUseControlPanelView::send(ComputerUseControlAction action)
{
    if (!m_runtime)
        return;
    // Runs on by itself; the runtime's flags and message report the outcome.
    QCoro::Task<bool> sending = m_runtime->control(action);
    Q_UNUSED(sending);
}

void ComputerUseControlPanelView::pauseResume()
{
    if (!pauseResumeEnabled())
        return;
    send(leaseState() == u"paused" ? ComputerUseControlAction::Resume
                                   : ComputerUseControlAction::Pause);
}

void ComputerUseControlPanelView::takeOver()
{
    if (showsTakeOver() && takeOverEnabled())
        send(ComputerUseControlAction::TakeOver);
}

void ComputerUseControlPanelView::stop()
{
    if (stopEnabled())
        send(ComputerUseControlAction::Stop);
}

void ComputerUseControlPanelView::showPreview()
{
    if (m_runtime)
        m_runtime->restorePreview();
}

void ComputerUseControlPanelView::openTask()
{
    if (m_openTask)
        m_openTask();
}

void ComputerUseControlPanelView::showConfirmation()
{
    if (m_decision)
        m_decision->bringBack();
}

// ---- The window

ComputerUseControlPanel *ComputerUseControlPanel::create(QQmlEngine &engine, Mode mode,
                                                         ComputerUseControlRuntime *runtime,
                                                         ComputerUseTaskOpener *opener,
                                                         ComputerUseDecisionWaiting *decision,
                                                         QObject *parent)
{
    QQmlComponent component(
            &engine,
            QUrl(QStringLiteral(
                    "qrc:/Vantor/ComputerUse/statusitem/qml/ComputerUseControlPanel.qml")));
    QObject *made = component.isReady() ? component.create() : nullptr;
    auto *window = qobject_cast<QQuickWindow *>(made);
    if (!window) {
        qCWarning(lcControlPanel).noquote()
                << platform::LogLine(u"control-panel"_qs, u"not made"_qs)
                           .kv(u"error", component.errorString());
        delete made;
        return nullptr;
    }
    return new ComputerUseControlPanel(window, mode, runtime, opener, decision, parent);
}

ComputerUseControlPanel::ComputerUseControlPanel(QQuickWindow *window, Mode mode,
                                                 ComputerUseControlRuntime *runtime,
                                                 ComputerUseTaskOpener *opener,
                                                 ComputerUseDecisionWaiting *decision,
                                                 QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_mode(mode)
    , m_runtime(runtime)
    , m_opener(opener)
    , m_decision(decision)
{
    if (mode == Mode::ordinary) {
        // No title bar, out of the task list and the window cycle; it floats
        // above everything on every desktop. It keeps its title (the
        // feature's name, as the view gives it): a screen reader names the
        // window by it.
        window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    } else {
        window->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::WindowStaysOnTopHint);
        // The feature's name, not translated.
        window->setTitle(QStringLiteral("Vantor Computer Use"));
    }
    window->setProperty("framed", mode == Mode::integrationValidation);
    window->setColor(Qt::transparent);
    window->resize(width, 280);
    window->create();
    platform::keepAboveOnEveryDesktop(*window);
    connect(window, SIGNAL(escapePressed()), this, SLOT(dismissByKey()));
    // A wrapped line knows its height only once the layout gave it a width.
    connect(window, SIGNAL(contentResized()), this, SLOT(fitHeight()));
    // The card's rounded corners, also where no compositor draws the
    // transparent ones.
    if (mode == Mode::ordinary) {
        connect(window, &QWindow::visibleChanged, this, &ComputerUseControlPanel::cutCorners);
        connect(window, &QWindow::heightChanged, this, &ComputerUseControlPanel::cutCorners);
    }
}

void ComputerUseControlPanel::cutCorners()
{
    if (m_window && m_window->isVisible())
        platform::cutToRoundedCorners(*m_window, cornerRadius);
}

void ComputerUseControlPanel::dismissByKey()
{
    orderOut();
    Q_EMIT dismissed();
}

ComputerUseControlPanel::~ComputerUseControlPanel()
{
    // A window being destroyed still tells it is hidden, from QWindow's
    // destructor, when it is no Qt Quick window any more: nothing is asked
    // of it then.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    delete m_window;
}

bool ComputerUseControlPanel::isVisible() const
{
    return m_window && m_window->isVisible();
}

void ComputerUseControlPanel::orderOut()
{
    if (m_window)
        m_window->hide();
}

void ComputerUseControlPanel::installPanelContent(
        const ComputerUseStatusItemPresentation &presentation)
{
    if (!m_window)
        return;
    const QString sessionID = presentation.activity.sessionId;
    QPointer<ComputerUseControlPanel> self(this);
    auto *view = new ComputerUseControlPanelView(
            m_runtime, presentation,
            [self, sessionID] {
                if (self)
                    self->openActivityTask(sessionID);
            },
            m_decision, this);
    ComputerUseControlPanelView *previous = m_view;
    m_view = view;
    m_window->setProperty("view", QVariant::fromValue<QObject *>(view));
    QMetaObject::invokeMethod(m_window, "installContent");
    if (previous)
        previous->deleteLater();
    ++m_installCount;
    fitHeight();
}

void ComputerUseControlPanel::fitHeight()
{
    if (!m_window)
        return;
    QVariant contentHeight;
    QMetaObject::invokeMethod(m_window, "contentHeight", Q_RETURN_ARG(QVariant, contentHeight));
    const int height = std::max(int(std::ceil(contentHeight.toDouble())), minimumHeight);
    if (m_window->height() == height && m_window->minimumHeight() == height)
        return;
    m_window->setMinimumSize(QSize(width, height));
    m_window->setMaximumSize(QSize(width, height));
    // The panel grows with its content once shown too (a wrapped line),
    // often while the window manager is still placing it: only the size is
    // sent, so that the panel stays where it was put.
    platform::resizeInPlace(*m_window, QSize(width, height));
}

void ComputerUseControlPanel::openActivityTask(const QString &sessionID)
{
    if (m_opener)
        m_opener->openTask(sessionID);
    // The menu-bar highlight is left as it is: Open Task only hides the panel.
    orderOut();
}

} // namespace vantor
