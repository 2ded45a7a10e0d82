// The browser setup sheet's own model, its load and its leave steps.

#include "app/browsersetup/BrowserSetupSheetState.h"

#include "app/connectors/IntegrationsViewModel.h"

namespace vantor::app {

namespace {

BrowserSetupSheetState::ModelFactory &modelFactory()
{
    static BrowserSetupSheetState::ModelFactory factory;
    return factory;
}

} // namespace

BrowserSetupSheetState::BrowserSetupSheetState(QObject *parent)
    : QObject(parent)
    , m_setup(new BrowserPaneState(this))
{
    const ModelFactory &factory = modelFactory();
    m_model = factory ? factory(this) : new IntegrationsViewModel(this);
    m_setup->setViewModel(m_model);
    connect(m_setup, &BrowserPaneState::changed, this, &BrowserSetupSheetState::changed);
}

BrowserSetupSheetState::~BrowserSetupSheetState() = default;

void BrowserSetupSheetState::setModelFactory(ModelFactory factory)
{
    modelFactory() = std::move(factory);
}

bool BrowserSetupSheetState::isFinished() const
{
    return m_setup->isFinished();
}

QString BrowserSetupSheetState::footerText() const
{
    return isFinished() ? qtTrId("Done") : qtTrId("Skip for Now");
}

void BrowserSetupSheetState::appear()
{
    if (m_appeared || !m_model)
        return;
    m_appeared = true;
    runLoad();
}

QCoro::Task<> BrowserSetupSheetState::runLoad()
{
    // The model is the sheet's child: when the sheet goes, the load ends
    // at its next step without touching either.
    QPointer<IntegrationsViewModel> model = m_model;
    auto loading = model->load();
    co_await std::move(loading);
}

void BrowserSetupSheetState::leave()
{
    if (m_model)
        m_model->cancelBrowserSetup();
    Q_EMIT completed();
}

} // namespace vantor::app
