// The images that Qt's styles load from Qt's own resources while painting the
// first window (Fusion's group box frame) are read here as PNG and put where
// the style looks first, Qt's pixmap cache: a style loading them itself lets
// the reader ask every image plugin first, which loads them all (and Qt SVG and
// libjpeg with them) at the start.
#pragma once

namespace platform {

// Call once after the application object exists. Where a key does not match
// the one this Qt builds, the style simply loads its image itself.
void PrimeStyleImages();

}  // namespace platform
