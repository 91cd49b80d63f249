#pragma once

#include "services/online_services.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tonikey::ui {

// The views' way to the online service: the run's OnlineServices, provided by the application
// before any view loads. Views built without it (tests, the screens tool) get services of their
// own over the current session's records, pointed at the configured address.
class OnlineSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool surveyOpen READ surveyOpen NOTIFY surveyOpenChanged)

public:
    explicit OnlineSession(services::OnlineServices &services, QObject *parent = nullptr);

    static void provide(services::OnlineServices *services);
    static OnlineSession &current();
    static OnlineSession *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    services::OnlineServices &services() { return *services_; }
    bool surveyOpen() const { return services_->survey().isOpen(); }

signals:
    void surveyOpenChanged();
    void rankingChanged();

private:
    QPointer<services::OnlineServices> services_;
};

} // namespace tonikey::ui
