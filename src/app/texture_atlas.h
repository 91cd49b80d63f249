#pragma once

#include <QSize>

namespace tonikey::app {

// The side of the scene graph's shared texture atlas, unless the user set QSG_ATLAS_WIDTH or
// QSG_ATLAS_HEIGHT. Qt sizes the atlas to the window (2048x1024 pixels for a 1440x1000 window,
// 2048x2048 for a full HD one) and the driver keeps all of it, cleared, from the first picture
// put in; the pictures the interface shares through it (glows, tape marks, keyed characters)
// take a small part of 512x512, and larger ones get a texture of their own as before.
inline constexpr QSize textureAtlasSize{512, 512};

// Call before the first window is made.
void capTextureAtlas();

} // namespace tonikey::app
