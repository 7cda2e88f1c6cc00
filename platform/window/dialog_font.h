// The dialog font and its base units.
#pragma once

#include <QFont>

namespace platform {

// The template's font at the given point size (as at 96 dots per inch), asking for
// the template's family, when it is installed, and then for IPAPGothic, its
// metric-compatible stand-in.
QFont DialogFont(const char* family, int pointSize);

struct BaseUnits {
  int x;  // average character width
  int y;  // character height
};

// The base units of the dialog font for the template's family, computed the way
// the original dialog manager does:
// the width of the 52 Latin letters, (cx / 26 + 1) / 2, and the font's height.
// IPAPGothic matches the original font's advance widths but not its height: the
// original's ascent and descent add up to exactly one em, IPAPGothic's to 1.08 em.
// When the stand-in is in use the height is therefore the em height, so that the
// layouts (whose window heights are fixed pixel values) come out as designed.
BaseUnits DialogBaseUnits(const QFont& font, const char* family);

}  // namespace platform
