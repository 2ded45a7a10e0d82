/*
 * Feeds the inspector panel's model from the chat view and carries the panel's actions back to
 * that view or out to the desktop. setView follows change signals of the view and of the view
 * model it finds there; most of them run refresh, which copies the cached resources, decisions,
 * sources and work plan into the panel's model. The view is held weakly, so methods test it before
 * use. The resize methods keep no width of their own: they read, limit and write the one in the
 * view.
 */
#include "chat/screen/TaskInspectorHost.h"

#include "chat/screen/DaemonChatView.h"
#include "chat/screen/ImageAttachmentTypes.h"
#include "chat/screen/PaneTasks.h"

#include <QCoreApplication>

#include <algorithm>

namespace vantor {

TaskInspectorHost::TaskInspectorHost(QObject *parent)
    : QObject(parent)
    , m_inspector(std::make_unique<ResourcesInspectorModel>())
{
    // The callbacks capture a bare this, which holds because the host owns the model they are
    // handed to.
    ResourcesInspectorModel::Actions actions;
    actions.jumpToMessage = [this](const QString &messageID) {
        if (m_view)
            m_view->jumpToMessage(messageID);
    };
    actions.copyURL = [this](const SessionResource &r) { copyURL(r); };
    actions.openOriginal = [this](const SessionResource &r) { openOriginal(r); };
    actions.showInFileManager = [this](const SessionResource &r) { showInFileManager(r); };
    actions.pasteToComposer = [this](const SessionResource &r) { pasteToComposer(r); };
    actions.openSideChat = [this] { openSideChat(); };
    actions.close = [this] { close(); };
    // The ID is cleared in the view because setView reads it from there: left set, the next host
    // attached to that view would be given the same target again.
    actions.previewTargetConsumed = [this] {
        if (m_view)
            m_view->setPendingPreviewResourceID(std::nullopt);
    };
    m_inspector->setActions(std::move(actions));
    // m_desktop already holds the standard desktop here, from its member initializer.
    m_inspector->setDesktop(m_desktop);
}

TaskInspectorHost::~TaskInspectorHost()
{
    // ~QObject would cut these connections too, but only after the members are gone. Cutting them
    // first means no signal can run refresh against a destroyed m_inspector.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
}

void TaskInspectorHost::setDesktop(InspectorDesktop desktop)
{
    // The host keeps its own copy because copyURL, openOriginal and showInFileManager call the
    // desktop directly.
    m_desktop = std::move(desktop);
    m_inspector->setDesktop(m_desktop);
}

void TaskInspectorHost::setView(DaemonChatView *view)
{
    if (m_view == view)
        return;
    // The list holds connections from several senders, the view, its view model and the work
    // plans, so they are dropped by handle. A handle whose sender is already destroyed does no
    // harm.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_view = view;
    if (view) {
        const auto follow = [this] { refresh(); };
        m_connections << connect(view, &DaemonChatView::inspectorCacheChanged, this, follow)
                      << connect(view, &DaemonChatView::chromeChanged, this, follow)
                      << connect(view, &DaemonChatView::viewModelChanged, this, follow)
                      << connect(view, &DaemonChatView::pendingPreviewResourceIDChanged, this,
                                 [this] {
                                     if (m_view)
                                         m_inspector->setPreviewTargetID(
                                                 m_view->pendingPreviewResourceID());
                                 });
        if (DaemonChatViewModel *model = view->viewModel()) {
            m_connections
                    << connect(model->workPlans(), &ChatWorkPlans::workPlansBySessionChanged, this,
                               follow)
                    << connect(model,
                               &DaemonChatViewModel::supportsConversationContextActionsChanged,
                               this, follow)
                    << connect(model, &DaemonChatViewModel::messagesChanged, this, follow);
        }
        m_inspector->setCaches(view->resourceThumbnails(), view->deliverableThumbnails());
    }
    refresh();
    // An ID set before this view was attached sent its signal too early to be heard here, so it is
    // read once now, after refresh has put the resources into the model.
    if (view)
        m_inspector->setPreviewTargetID(view->pendingPreviewResourceID());
    Q_EMIT viewChanged();
}

void TaskInspectorHost::refresh()
{
    // With no view, whether unset or destroyed, the lists are emptied instead of showing the last
    // conversation's.
    if (!m_view) {
        m_inspector->setResources({});
        m_inspector->setDecisions({});
        m_inspector->setSources({});
        m_inspector->setWorkPlan(std::nullopt);
        m_inspector->setCanOpenSideChat(false);
        return;
    }
    const DaemonChatView &view = *m_view;
    m_inspector->setResources(view.cachedResources());
    m_inspector->setDecisions(view.cachedInspectorDecisions());
    m_inspector->setSources(view.cachedInspectorSources());
    // The context is worked out from the same cached decisions and sources that were just set, so
    // the three agree.
    m_inspector->setContext(
            view.inspectorContext(view.cachedInspectorDecisions(), view.cachedInspectorSources()));
    m_inspector->setWorkPlan(view.viewModel() ? view.viewModel()->currentWorkPlan() : std::nullopt);
    m_inspector->setCanOpenSideChat(canOpenSideChat());
}

bool TaskInspectorHost::canOpenSideChat() const
{
    // Needs a view model that supports context actions, a current session and a persisted message;
    // without a view the answer is false.
    const DaemonChatViewModel *model = m_view ? m_view->viewModel() : nullptr;
    return model && model->supportsConversationContextActions() && model->currentSessionID()
            && model->latestPersistedMessageIndex();
}

// ---- Width.

double TaskInspectorHost::dragOrigin() const
{
    // The stored width may lie outside today's range, so the drag starts from the limited value:
    // with a maximum of 600, a stored 700 starts at 600 and a stored 100 at 280.
    const double stored = m_view ? m_view->inspectorWidthStorage() : minimumWidth;
    return clamp(stored);
}

double TaskInspectorHost::clamp(double width) const
{
    const double maximum = m_view ? m_view->maxInspectorWidth() : minimumWidth;
    // The maximum is applied last, so it wins when the view has less room than minimumWidth: with
    // a maximum of 200, a width of 300 gives 200. Without a view both limits are 280 and so is the
    // result.
    return std::min(maximum, std::max(minimumWidth, width));
}

void TaskInspectorHost::updateWidth(double width)
{
    // Passes the width on as given; limiting it is the separate call to clamp.
    if (m_view)
        m_view->setLiveInspectorWidth(width);
}

void TaskInspectorHost::commit()
{
    if (m_view)
        m_view->commitInspectorWidth();
}

// ---- Actions.

void TaskInspectorHost::copyURL(const SessionResource &resource)
{
    // A resource with a file path copies that path; the url is used only when there is none.
    if (m_desktop.copyText)
        m_desktop.copyText(resource.filePath.value_or(resource.url));
    if (m_view && m_view->toast())
        m_view->toast()->show(qtTrId("Resources.Toast.URLCopied"));
}

// Returns silently at the first test that fails. The prefix test is case-sensitive on the text
// itself, so an address written with "HTTPS:" stops there even though its parsed scheme would read
// "https". StrictMode makes a malformed address invalid instead of repairing it.
void TaskInspectorHost::openOriginal(const SessionResource &resource)
{
    if (resource.source != SessionResource::Source::remoteURL)
        return;
    const QUrl url(resource.url, QUrl::StrictMode);
    if (resource.url.isEmpty() || !url.isValid())
        return;
    // As written: QUrl lower-cases the scheme it parsed.
    if (!resource.url.startsWith(u"http:") && !resource.url.startsWith(u"https:"))
        return;
    if (ResourceOpening::isOpenableAddress(url) && m_desktop.openURL)
        m_desktop.openURL(url);
}

void TaskInspectorHost::showInFileManager(const SessionResource &resource)
{
    if (resource.filePath && m_desktop.revealFile)
        m_desktop.revealFile(*resource.filePath);
}

void TaskInspectorHost::pasteToComposer(const SessionResource &resource)
{
    if (resource.kind != SessionResource::Kind::image)
        return;
    if (m_view)
        m_view->hideInspectorForImagePaste();
    PaneTasks::start(pasteResourceImageToComposer(resource), "paste image");
}

// Takes the resource by value so that the coroutine keeps its own copy across the wait; the
// caller's reference need not last that long.
QCoro::Task<> TaskInspectorHost::pasteResourceImageToComposer(SessionResource resource)
{
    // The host goes with the panel, which the paste has just hidden: the
    // rest of the work is the screen's.
    QPointer<DaemonChatView> view = m_view;
    // With no cache the bytes stay empty, and the paste ends in the same failure toast as a load
    // that brought nothing.
    QPointer<ResourceThumbnailCache> cache = view ? view->resourceThumbnails() : nullptr;
    std::optional<QByteArray> bytes;
    if (cache)
        bytes = co_await cache->imageData(resource, ImageAttachmentTypes::pasteByteLimit);
    // The view may have been destroyed during the wait. From here on only locals are used, never
    // m_view or another member, since the host may be gone as well.
    if (!view)
        co_return;
    if (!bytes) {
        if (view->toast())
            view->toast()->show(qtTrId("Resources.Preview.LoadFailed"));
        co_return;
    }
    const ImageAttachmentTypes::Metadata metadata =
            ImageAttachmentTypes::imageInjectionMetadata(resource);
    view->setPendingImageInjection(ComposerImageInjection::create(
            std::move(*bytes), metadata.filename, metadata.mimeType));
    view->setComposerFocused(true);
}

void TaskInspectorHost::openSideChat()
{
    // Asks again at the moment of the click, because the flag the panel got from the last refresh
    // may be out of date.
    if (m_view && canOpenSideChat())
        m_view->openSideChatFromInspector();
}

void TaskInspectorHost::close()
{
    if (m_view)
        m_view->closeInspector();
}

} // namespace vantor
