#include "state/settings_object.h"

#include <QJsonObject>

namespace tonikey::state {

SettingsObject::SettingsObject(SettingsStore &store, QObject *parent)
    : QObject(parent), store_(store), subscription_(store.subscribe([this] { emit changed(); })) {}

bool SettingsObject::update(const QVariantMap &fields) {
    return updateSettings(store_, QJsonObject::fromVariantMap(fields));
}

} // namespace tonikey::state
