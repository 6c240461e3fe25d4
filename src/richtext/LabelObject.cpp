#include "richtext/LabelObject.h"

#include <algorithm>

namespace {

// One side of a picture in twips: the goal, else the natural size (bitmaps at 96 pixels per
// inch; metafiles give hundredths of a millimetre), scaled by percent.
qreal side(int goal, int natural, bool metafile, int scalePercent) {
    qreal twips = goal > 0 ? goal : (metafile ? natural * 1440.0 / 2540.0 : natural * 15.0);
    twips = twips * scalePercent / 100.0;
    return std::clamp<qreal>(twips, 1.0, kMaxObjectTwips);
}

}  // namespace

QSizeF PictureData::sizeTwips() const {
    const bool metafile = !isBitmap();
    return QSizeF(side(goalWidth, widthPx, metafile, scaleX), side(goalHeight, heightPx, metafile, scaleY));
}
