#pragma once

#include "island/panel/IslandController.h"
#include "island/rows/IslandRowModel.h"
#include "island/store/IslandStateStore.h"

#include <QObject>
#include <QtQml/qqml.h>

// The island's objects that views are handed, registered with its QML
// module so that the properties carrying them are typed for QML; the
// island's own library stays free of QML types. Each is made by C++ alone.
namespace vantor::island {

struct ForeignIslandStateStore
{
    Q_GADGET
    QML_FOREIGN(vantor::island::IslandStateStore)
    QML_NAMED_ELEMENT(IslandStateStore)
    QML_UNCREATABLE("The launch makes the one island store")
};

struct ForeignIslandController
{
    Q_GADGET
    QML_FOREIGN(vantor::island::IslandController)
    QML_NAMED_ELEMENT(IslandController)
    QML_UNCREATABLE("The launch makes the one island controller")
};

struct ForeignIslandRowModel
{
    Q_GADGET
    QML_FOREIGN(vantor::island::IslandRowModel)
    QML_NAMED_ELEMENT(IslandRowModel)
    QML_UNCREATABLE("The island's controller makes its rows")
};

struct ForeignIslandQuestionChoiceModel
{
    Q_GADGET
    QML_FOREIGN(vantor::island::IslandQuestionChoiceModel)
    QML_NAMED_ELEMENT(IslandQuestionChoiceModel)
    QML_UNCREATABLE("The island's rows make their question's answers")
};

} // namespace vantor::island
