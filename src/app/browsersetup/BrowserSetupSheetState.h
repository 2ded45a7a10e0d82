#pragma once

#include "app/connectors/browser/BrowserPaneState.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantor::app {

class IntegrationsViewModel;

// The browser setup sheet without its drawing: a connectors model of its
// own on the local engine (never the Connectors page's), the block and
// footer it shows, the load when it appears and the leave steps. Main
// thread only.
class BrowserSetupSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::app::BrowserPaneState *setup READ setup CONSTANT)
    Q_PROPERTY(vantor::app::IntegrationsViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY changed)
    Q_PROPERTY(QString footerText READ footerText NOTIFY changed)

public:
    using ModelFactory = std::function<IntegrationsViewModel *(QObject *parent)>;

    explicit BrowserSetupSheetState(QObject *parent = nullptr);
    ~BrowserSetupSheetState() override;

    // How sheets make their model; tests point it at a stand-in engine.
    static void setModelFactory(ModelFactory factory);

    BrowserPaneState *setup() const { return m_setup; }
    IntegrationsViewModel *viewModel() const { return m_model; }
    bool isFinished() const;
    // "Done" when finished, else "Skip for Now".
    QString footerText() const;

    // Starts the load once per showing; the sheet draws meanwhile.
    Q_INVOKABLE void appear();
    // The footer: the running step is cancelled and forgotten, the state is
    // idle again, then `completed` once.
    Q_INVOKABLE void leave();

Q_SIGNALS:
    void changed();
    void completed();

private:
    QCoro::Task<> runLoad();

    QPointer<IntegrationsViewModel> m_model;
    BrowserPaneState *m_setup = nullptr;
    bool m_appeared = false;
};

} // namespace vantor::app
