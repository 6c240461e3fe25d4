#pragma once
// The program's own icon: a sheet with four labels, the second one highlighted, drawn on an
// 18-unit grid. One description serves the windows (Icons::application) and the icons an
// install puts into the desktop's icon theme, PNG at each size and SVG, so they cannot drift
// apart. Needs no widgets, so the build-time icon writer can use it.

#include <QByteArray>
#include <QImage>

namespace ApplicationIcon {
// The sizes an install puts into the hicolor theme, in pixels; the window icon carries them too.
inline constexpr int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon drawn sharp at size x size pixels, on a transparent background.
QImage image(int size);
// The same drawing as a standalone SVG document.
QByteArray svg();
}  // namespace ApplicationIcon
