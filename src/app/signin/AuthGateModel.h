#pragma once

#include "app/signin/DaemonAuthSession.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::app {

// A screen stacked above the welcome screen.
struct AuthGateRoute
{
    enum class Kind { signIn, signUp, forgotPassword, checkEmailReset };

    Kind kind = Kind::signIn;
    // signIn: the address to prefill, when there is one; checkEmailReset:
    // the address the reset mail went to.
    std::optional<QString> email;

    static AuthGateRoute signIn(std::optional<QString> prefilled = std::nullopt)
    {
        return {Kind::signIn, std::move(prefilled)};
    }
    static AuthGateRoute signUp() { return {Kind::signUp, std::nullopt}; }
    static AuthGateRoute forgotPassword() { return {Kind::forgotPassword, std::nullopt}; }
    static AuthGateRoute checkEmailReset(QString email) { return {Kind::checkEmailReset, email}; }
    bool operator==(const AuthGateRoute &) const = default;
};

// The routes above the welcome screen, last one on top. A list model, so
// that the screens already stacked keep their state when one is pushed or
// popped above them; a replacement makes new ones.
class AuthGatePath : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sign-in gate owns its path.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Route kinds as QML reads them.
    enum RouteKind { SignIn, SignUp, ForgotPassword, CheckEmailReset };
    Q_ENUM(RouteKind)
    enum Role { KindRole = Qt::UserRole + 1, EmailRole, HasEmailRole };

    using QAbstractListModel::QAbstractListModel;

    const QList<AuthGateRoute> &routes() const { return m_routes; }
    int count() const { return int(m_routes.size()); }

    void push(AuthGateRoute route);
    // Removes the top route; nothing when the path is empty.
    void pop();
    void replace(QList<AuthGateRoute> routes);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    // Any change of the routes (push, pop or replace).
    void routesChanged();

private:
    QList<AuthGateRoute> m_routes;
};

// What the sign-in gate shows and where its screens lead. The content
// follows the engine's sign-in session alone; the path of e-mail screens is
// the gate's own and is kept while other content is shown, so the stack
// comes back as it was. The gate never decides that the user is signed in.
class AuthGateModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::app::DaemonAuthSession *session READ session WRITE setSession NOTIFY
                       sessionChanged)
    Q_PROPERTY(vantor::app::EmailAuthViewModel *emailVM READ emailVM WRITE setEmailVM NOTIFY
                       emailVMChanged)
    Q_PROPERTY(vantor::app::AuthGatePath *path READ path CONSTANT)
    Q_PROPERTY(int content READ contentValue NOTIFY contentChanged)
    // The address of the sign-up that waits for confirmation.
    Q_PROPERTY(QString pendingEmail READ pendingEmail NOTIFY contentChanged)

public:
    enum class Content { navigationStack, verifyEmail, signingIn, bootstrapping, nothing };
    // The contents as QML reads them.
    enum ContentKind { NavigationStack, VerifyEmail, SigningIn, Bootstrapping, Nothing };
    Q_ENUM(ContentKind)

    explicit AuthGateModel(QObject *parent = nullptr);
    ~AuthGateModel() override;

    DaemonAuthSession *session() const { return m_session; }
    void setSession(DaemonAuthSession *session);
    EmailAuthViewModel *emailVM() const { return m_emailVM; }
    void setEmailVM(EmailAuthViewModel *emailVM);
    AuthGatePath *path() { return &m_path; }

    Content content() const;
    int contentValue() const { return int(content()); }
    QString pendingEmail() const;

    // ---- What the screens hand back.
    // Welcome: sign in with e-mail, create an account.
    Q_INVOKABLE void signInWithEmail() { m_path.push(AuthGateRoute::signIn()); }
    Q_INVOKABLE void createAccount() { m_path.push(AuthGateRoute::signUp()); }
    // Sign-in: forgot password, switch to sign-up.
    Q_INVOKABLE void forgotPassword() { m_path.push(AuthGateRoute::forgotPassword()); }
    Q_INVOKABLE void switchToSignUp() { m_path.push(AuthGateRoute::signUp()); }
    // Sign-up: to sign-in, with the typed address or (undefined, null) none.
    Q_INVOKABLE void switchToSignIn(const QVariant &email = {});
    // Forgot password: the reset mail went out to `email`.
    Q_INVOKABLE void resetMailSent(const QString &email)
    {
        m_path.push(AuthGateRoute::checkEmailReset(email));
    }
    // Forgot password and check e-mail in reset mode: back.
    Q_INVOKABLE void back() { m_path.pop(); }
    // Check e-mail in reset mode: on to sign-in with the route's address.
    Q_INVOKABLE void continueAfterReset();
    // Check e-mail in verify mode: on to sign-in with the pending address,
    // or back to the welcome screen; both leave the pending sign-up.
    Q_INVOKABLE void continueAfterVerify();
    Q_INVOKABLE void backFromVerify();

Q_SIGNALS:
    void sessionChanged();
    void emailVMChanged();
    void contentChanged();

private:
    void leavePendingSignUp();

    QPointer<DaemonAuthSession> m_session;
    QPointer<EmailAuthViewModel> m_emailVM;
    QMetaObject::Connection m_sessionConnection;
    AuthGatePath m_path;
};

} // namespace vantor::app
