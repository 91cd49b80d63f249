#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tonikey::ui {

// Opens web links through the application's link command; views built without the application
// (tests, the screens tool) have none, and a link then opens nowhere. A link that cannot be
// opened is ignored.
class HostLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The command answers an error text, or the empty text when the link opened.
    using Opener = std::function<QString(const QString &url)>;
    static void provide(Opener opener);

    Q_INVOKABLE static void open(const QString &url);
};

} // namespace tonikey::ui
