#include "app/settings/CalendarPermissionsViewModel.h"

#include "app/connectors/ConnectorProvider.h"
#include "calendar/provider/CalendarAuthorization.h"

#include <QPointer>
#include <QQmlEngine>

namespace vantor::app {

namespace {

// The model every settings window shows: the application's, or else the
// stand-in made at the first request.
QPointer<CalendarPermissionsViewModel> &sharedModel()
{
    static QPointer<CalendarPermissionsViewModel> model;
    return model;
}

// Where no application consent was registered (a test's or a sample's
// window): nothing was decided and nothing can be asked.
class UnavailableCalendarAuthorization final : public calendar::CalendarAuthorizationSource
{
public:
    CalendarPermissionStatus status() const override
    {
        return CalendarPermissionStatus::notDetermined;
    }
    QCoro::Task<bool> requestFullAccess() override
    {
        throw std::runtime_error("no calendar consent in this process");
        co_return false;
    }
};

} // namespace

CalendarPermissionsViewModel::CalendarPermissionsViewModel(
        calendar::CalendarAuthorizationSource &source, QObject *parent)
    : QObject(parent)
    , m_source(source)
    , m_status(statusText(CalendarPermissionStatus::notDetermined))
{
}

CalendarPermissionsViewModel::~CalendarPermissionsViewModel() = default;

void CalendarPermissionsViewModel::setShared(CalendarPermissionsViewModel *model)
{
    sharedModel() = model;
}

CalendarPermissionsViewModel *CalendarPermissionsViewModel::shared()
{
    return sharedModel().data();
}

CalendarPermissionsViewModel *CalendarPermissionsViewModel::create(QQmlEngine *, QJSEngine *)
{
    if (!sharedModel()) {
        static UnavailableCalendarAuthorization unavailable;
        static CalendarPermissionsViewModel *fallback =
                new CalendarPermissionsViewModel(unavailable);
        sharedModel() = fallback;
    }
    QQmlEngine::setObjectOwnership(sharedModel().data(), QQmlEngine::CppOwnership);
    return sharedModel().data();
}

QString CalendarPermissionsViewModel::statusText(CalendarPermissionStatus status)
{
    switch (status) {
    case CalendarPermissionStatus::notDetermined:
        return QStringLiteral("not_determined");
    case CalendarPermissionStatus::restricted:
        return QStringLiteral("restricted");
    case CalendarPermissionStatus::denied:
        return QStringLiteral("denied");
    case CalendarPermissionStatus::granted:
        return QStringLiteral("granted");
    case CalendarPermissionStatus::writeOnly:
        return QStringLiteral("write_only");
    }
    return QStringLiteral("denied");
}

void CalendarPermissionsViewModel::refresh()
{
    const QString read = statusText(m_source.status());
    if (read == u"not_determined" && m_status == u"granted")
        return;
    setStatus(read);
}

QCoro::Task<> CalendarPermissionsViewModel::requestAccess()
{
    // A refusal kept only by the application is taken back the way it was
    // given: by answering the question again.
    const CalendarPermissionStatus current = m_source.status();
    const bool mayAsk = current == CalendarPermissionStatus::notDetermined
            || (current == CalendarPermissionStatus::denied && m_source.canAskAgainAfterRefusal());
    if (!mayAsk) {
        refresh();
        co_return;
    }
    setRequesting(true);
    const QPointer<CalendarPermissionsViewModel> self(this);
    calendar::CalendarAuthorizationSource &source = m_source;
    bool failed = false;
    bool granted = false;
    try {
        QCoro::Task<bool> asking = source.requestFullAccess();
        granted = co_await asking;
    } catch (...) {
        // Not shown and not kept: the row shows a fresh reading instead.
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        refresh();
    } else if (granted) {
        // The answer itself: the reading may lag behind it.
        setStatus(statusText(CalendarPermissionStatus::granted));
    } else {
        // A refusal's reading replaces whatever was stored, a passing
        // "not_determined" included.
        setStatus(statusText(m_source.status()));
    }
    setRequesting(false);
}

void CalendarPermissionsViewModel::startRequestAccess()
{
    [](QPointer<CalendarPermissionsViewModel> self) -> QCoro::Task<> {
        if (!self)
            co_return;
        QCoro::Task<> request = self->requestAccess();
        co_await request;
    }(QPointer<CalendarPermissionsViewModel>(this));
}

bool CalendarPermissionsViewModel::canAskAgainAfterRefusal() const
{
    return m_source.canAskAgainAfterRefusal();
}

QUrl CalendarPermissionsViewModel::setupGuideURL() const
{
    return app::setupGuideURL(QStringLiteral("calendar"));
}

void CalendarPermissionsViewModel::setStatus(const QString &status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void CalendarPermissionsViewModel::setRequesting(bool requesting)
{
    if (m_isRequesting == requesting)
        return;
    m_isRequesting = requesting;
    Q_EMIT isRequestingChanged();
}

} // namespace vantor::app
