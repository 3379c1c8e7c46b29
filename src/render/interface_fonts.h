#pragma once
// Where the interface's fonts lie: DejaVu Sans and its bold face, from the Debian package
// fonts-dejavu-core or the other folders distributions put them in.

#include "render/renderer.h"

namespace render {

// The fonts found; a face that is found nowhere is left empty and logged as a warning (texts in
// it then draw nothing).
RendererOptions FindInterfaceFonts();

}  // namespace render
