#pragma once

#include <QColor>
#include <QPointer>

#include <functional>

class QColorDialog;

namespace vantor::app {

// The one colour panel of the process, shared by every project editor: a
// non-modal colour dialog without alpha and without buttons. The last
// opener's callback receives every colour the user moves to; closing drops
// the callback and hides the panel, whoever opened it.
class ProjectColorPanel
{
public:
    using PickHandler = std::function<void(const QColor &)>;

    virtual ~ProjectColorPanel();

    // The process's panel, made on first use and never released.
    static ProjectColorPanel &shared();

    virtual void open(const QColor &initial, PickHandler onPick);
    virtual void close();
    virtual bool isOpen() const;
    // The callback the panel calls now (tests).
    bool hasHandler() const { return bool(m_onPick); }

protected:
    void deliver(const QColor &color);
    PickHandler m_onPick;

private:
    QPointer<QColorDialog> m_dialog;
};

} // namespace vantor::app
