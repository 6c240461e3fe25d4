#pragma once
// An icon from one picture drawn by the program, with a disabled look of its own: the style's
// generated grey kept dark strokes dark, so a disabled button looked like an enabled one.

#include <QIcon>
#include <QPixmap>

namespace DrawnIcon {

// Share of the picture's opacity kept when disabled.
constexpr double kDisabledOpacity = 0.35;

QIcon fromPixmap(const QPixmap &picture);

}  // namespace DrawnIcon
