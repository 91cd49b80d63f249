/*
 * Sets both Qt variables in the process environment, or neither when one of them already exists,
 * even with an empty value.
 */
#include "app/surface_buffers.h"

#include <QByteArray>

namespace tonikey::app {

void leaveOutDepthAndStencil() {
    if (qEnvironmentVariableIsSet("QSG_NO_DEPTH_BUFFER") ||
        qEnvironmentVariableIsSet("QSG_NO_STENCIL_BUFFER"))
        return;
    qputenv("QSG_NO_DEPTH_BUFFER", "1");
    qputenv("QSG_NO_STENCIL_BUFFER", "1");
}

} // namespace tonikey::app
