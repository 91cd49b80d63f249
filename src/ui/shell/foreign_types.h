#pragma once

#include "keying/paddles.h"
#include "state/settings_object.h"

#include <QObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace tonikey::ui {

// Objects of the lower modules that QML reaches through the session and the screens' models,
// made known to the module so that bindings on them are checked against their real properties.

// The Settings record: one typed property per field, each write stored at once.
struct SettingsObjectForeign {
    Q_GADGET
    QML_FOREIGN(tonikey::state::SettingsObject)
    QML_NAMED_ELEMENT(SettingsRecord)
    QML_UNCREATABLE("The settings record belongs to the session.")
};

// The paddle keys' state as the window's key filter sees it.
struct PaddlesForeign {
    Q_GADGET
    QML_FOREIGN(tonikey::keying::Paddles)
    QML_NAMED_ELEMENT(PaddleKeys)
    QML_UNCREATABLE("The paddle keys belong to the application.")
};

} // namespace tonikey::ui
