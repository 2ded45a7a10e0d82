#pragma once

#include <QString>
#include <QUrl>

namespace vantor::design {

// The design module's own resources: the two Poppins faces and the images
// "AppLogo" (the application's mark) and "GoogleLogo" (the sign-in button).
// They are compiled into the program, so unlike a bundle on disk they cannot
// go missing at run time.
class DesignBundle
{
public:
    // Resource path (":/...") of `name` with `extension`, or an empty text when
    // the resource does not exist.
    static QString path(const QString &name, const QString &extension);
    // "qrc:" URL of an image asset by name ("AppLogo", "GoogleLogo").
    static QUrl imageUrl(const QString &name);
};

} // namespace vantor::design
