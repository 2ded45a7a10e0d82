#pragma once

#include "engine/records/ProjectRecords.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {
class ProjectAppearanceStore;
}

namespace vantor::app {

// A project as its page and the projects page read it: the record's texts
// with the display colour and glyph the appearance store gives it. A default
// value (empty id) stands for no project.
struct ProjectDetailState
{
    Q_GADGET
    QML_VALUE_TYPE(projectDetailState)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(QString glyph MEMBER glyph)
    Q_PROPERTY(QString instructions MEMBER instructions)
    Q_PROPERTY(QString memory MEMBER memory)
    // Text of spaces alone still shows its block.
    Q_PROPERTY(bool hasInstructions MEMBER hasInstructions)
    Q_PROPERTY(bool hasMemory MEMBER hasMemory)

public:
    QString id;
    QString name;
    QString description;
    QColor color;
    QString glyph;
    QString instructions;
    QString memory;
    bool hasInstructions = false;
    bool hasMemory = false;

    static ProjectDetailState of(const ProjectEntity &project,
                                 const ProjectAppearanceStore &appearance);

    bool operator==(const ProjectDetailState &) const = default;
};

} // namespace vantor::app
