/*
 * Keeps the stack of e-mail sign-in screens and works out which content the gate shows. The
 * content is computed from the session's snapshot on each read and never cached, so the session's
 * change signal is simply passed on as contentChanged. User actions change only the path, through
 * push, pop or replace, and leave the session's state alone. Leaving the verify screen also goes
 * through the e-mail view model, after the path has been changed.
 */
#include "app/signin/AuthGateModel.h"

namespace vantor::app {

// ---- AuthGatePath.

void AuthGatePath::push(AuthGateRoute route)
{
    // The new row's index is the count before the append: with two routes stacked, row 2 is
    // announced. Views need the begin call before the list changes and the end call after it.
    const int row = count();
    beginInsertRows({}, row, row);
    m_routes.append(std::move(route));
    endInsertRows();
    Q_EMIT countChanged();
    Q_EMIT routesChanged();
}

void AuthGatePath::pop()
{
    if (m_routes.isEmpty())
        return;
    const int row = count() - 1;
    beginRemoveRows({}, row, row);
    m_routes.removeLast();
    endRemoveRows();
    Q_EMIT countChanged();
    Q_EMIT routesChanged();
}

void AuthGatePath::replace(QList<AuthGateRoute> routes)
{
    const int before = count();
    beginResetModel();
    m_routes = std::move(routes);
    endResetModel();
    // Swapping one route for one other keeps the count at 1, so only routesChanged tells of it.
    if (before != count())
        Q_EMIT countChanged();
    Q_EMIT routesChanged();
}

int AuthGatePath::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant AuthGatePath::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const AuthGateRoute &route = m_routes.at(index.row());
    switch (role) {
    case KindRole:
        return int(route.kind);
    case EmailRole:
        return route.email.value_or(QString());
    case HasEmailRole:
        return route.email.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> AuthGatePath::roleNames() const
{
    return {{KindRole, "kind"}, {EmailRole, "email"}, {HasEmailRole, "hasEmail"}};
}

// ---- AuthGateModel.

AuthGateModel::AuthGateModel(QObject *parent)
    : QObject(parent)
{
}

AuthGateModel::~AuthGateModel() = default;

void AuthGateModel::setSession(DaemonAuthSession *session)
{
    if (m_session == session)
        return;
    // Without this, a replaced session that lives on would still trigger contentChanged here.
    disconnect(m_sessionConnection);
    m_session = session;
    if (session) {
        m_sessionConnection = connect(session, &DaemonAuthSession::snapshotChanged, this,
                                      &AuthGateModel::contentChanged);
    }
    Q_EMIT sessionChanged();
    Q_EMIT contentChanged();
}

void AuthGateModel::setEmailVM(EmailAuthViewModel *emailVM)
{
    if (m_emailVM == emailVM)
        return;
    m_emailVM = emailVM;
    Q_EMIT emailVMChanged();
}

AuthGateModel::Content AuthGateModel::content() const
{
    // m_session is a QPointer, so a destroyed session reads as null and shows the stack too.
    if (!m_session || !m_session->snapshot())
        return Content::navigationStack;
    switch (m_session->snapshot()->state) {
    case AuthState::SignedOut:
        return Content::navigationStack;
    case AuthState::PendingVerification:
        return Content::verifyEmail;
    case AuthState::LoggingIn:
        return Content::signingIn;
    case AuthState::BootstrappingKey:
        return Content::bootstrapping;
    case AuthState::SignedIn:
        break;
    }
    return Content::nothing;
}

QString AuthGateModel::pendingEmail() const
{
    return m_session ? m_session->pendingEmail() : QString();
}

void AuthGateModel::switchToSignIn(const QVariant &email)
{
    std::optional<QString> prefilled;
    if (email.isValid() && !email.isNull())
        prefilled = email.toString();
    m_path.replace({AuthGateRoute::signIn(std::move(prefilled))});
}

void AuthGateModel::continueAfterReset()
{
    const QList<AuthGateRoute> &routes = m_path.routes();
    if (routes.isEmpty() || routes.last().kind != AuthGateRoute::Kind::checkEmailReset)
        return;
    // The address is copied into the new route before replace() overwrites the list that `routes`
    // refers to.
    m_path.replace({AuthGateRoute::signIn(routes.last().email)});
}

void AuthGateModel::continueAfterVerify()
{
    // The address as the session holds it now; "" once it has none.
    m_path.replace({AuthGateRoute::signIn(pendingEmail())});
    // Comes last, so that the address above is read while the sign-up is still pending.
    leavePendingSignUp();
}

void AuthGateModel::backFromVerify()
{
    m_path.replace({});
    leavePendingSignUp();
}

void AuthGateModel::leavePendingSignUp()
{
    if (m_emailVM)
        m_emailVM->leavePendingSignUp();
}

} // namespace vantor::app
