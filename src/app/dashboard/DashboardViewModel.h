#pragma once

#include <QObject>

namespace vantor::app {

// The home page's model; it holds nothing until the dashboard is built.
class DashboardViewModel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
};

} // namespace vantor::app
