#pragma once

#include "design/feedback/ToastManager.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// A file or folder chooser for the views: the desktop's own through its
// portal where one runs, else the view's Qt Quick dialog (asked for with
// fallbackRequested, answered with deliver or finish). A dialog that cannot
// be shown is an error toast, never a crash: the Qt Quick dialogs need
// modules that a system may lack, so they are tried before one is opened.
class FileChooser : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY settingsChanged)
    Q_PROPERTY(QString acceptLabel READ acceptLabel WRITE setAcceptLabel NOTIFY settingsChanged)
    Q_PROPERTY(bool selectFolder READ selectFolder WRITE setSelectFolder NOTIFY settingsChanged)
    Q_PROPERTY(bool multiple READ multiple WRITE setMultiple NOTIFY settingsChanged)
    // Files of these media types only, under this filter name (the desktop's
    // chooser; the built-in dialog has name filters of its own).
    Q_PROPERTY(QString filterName READ filterName WRITE setFilterName NOTIFY settingsChanged)
    Q_PROPERTY(QStringList mimeTypes READ mimeTypes WRITE setMimeTypes NOTIFY settingsChanged)
    // The window the chooser belongs to.
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY settingsChanged)
    // Where a chooser that cannot open says so.
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY settingsChanged)
    // The QML modules the Qt Quick dialog needs.
    Q_PROPERTY(QStringList requiredModules READ requiredModules WRITE setRequiredModules NOTIFY
                       settingsChanged)
    // Where the built-in dialog opens: the home folder, then the folder of
    // the last choice.
    Q_PROPERTY(QUrl startFolder READ startFolder WRITE setStartFolder NOTIFY settingsChanged)
    // The person's home folder, where "~" leads.
    Q_PROPERTY(QUrl homeFolder READ homeFolder CONSTANT)
    // A chooser is open.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The last chooser that could not open: why (empty when none failed).
    Q_PROPERTY(QString lastError READ lastError NOTIFY busyChanged)

public:
    explicit FileChooser(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString acceptLabel() const { return m_acceptLabel; }
    void setAcceptLabel(const QString &label);
    bool selectFolder() const { return m_selectFolder; }
    void setSelectFolder(bool folder);
    bool multiple() const { return m_multiple; }
    void setMultiple(bool multiple);
    QString filterName() const { return m_filterName; }
    void setFilterName(const QString &name);
    QStringList mimeTypes() const { return m_mimeTypes; }
    void setMimeTypes(const QStringList &types);
    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    design::ToastManager *toast() const { return m_toast; }
    void setToast(design::ToastManager *toast);
    QStringList requiredModules() const { return m_requiredModules; }
    void setRequiredModules(const QStringList &modules);
    QUrl startFolder() const { return m_startFolder; }
    void setStartFolder(const QUrl &folder);
    bool busy() const { return m_busy; }
    QString lastError() const { return m_lastError; }

    // Opens the chooser; nothing while one is open.
    Q_INVOKABLE void open();
    // The view's dialog was accepted with these.
    Q_INVOKABLE void deliver(const QList<QUrl> &urls);
    // The view's dialog was closed without a choice.
    Q_INVOKABLE void finish();
    // What is at an absolute path, for the built-in dialog's typed names:
    // "folder", "file" or "missing".
    Q_INVOKABLE QString pathKind(const QString &path) const;
    static QUrl homeFolder();

    // Why these modules cannot be imported by `engine`; empty when they can.
    static QString missingModules(class QQmlEngine *engine, const QStringList &modules);

Q_SIGNALS:
    void settingsChanged();
    void busyChanged();
    // The person chose these (files, or one folder).
    void chosen(const QList<QUrl> &urls);
    // Open the view's own dialog.
    void fallbackRequested();
    // No chooser could open; already shown as an error toast.
    void failed(const QString &message);

private:
    QCoro::Task<> run();
    void openFallback();
    void setBusy(bool busy);
    void fail(const QString &reason);

    QString m_title;
    QString m_acceptLabel;
    bool m_selectFolder = false;
    bool m_multiple = false;
    QString m_filterName;
    QStringList m_mimeTypes;
    QPointer<QWindow> m_window;
    QPointer<design::ToastManager> m_toast;
    QStringList m_requiredModules;
    QUrl m_startFolder;
    bool m_busy = false;
    QString m_lastError;
};

} // namespace vantor
