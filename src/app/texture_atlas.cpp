/*
 * Writes both sides of textureAtlasSize into the environment as decimal text; a single variable
 * set beforehand leaves the pair untouched.
 */
#include "app/texture_atlas.h"

#include <QByteArray>

namespace tonikey::app {

void capTextureAtlas() {
    if (qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") ||
        qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT"))
        return;
    qputenv("QSG_ATLAS_WIDTH", QByteArray::number(textureAtlasSize.width()));
    qputenv("QSG_ATLAS_HEIGHT", QByteArray::number(textureAtlasSize.height()));
}

} // namespace tonikey::app
