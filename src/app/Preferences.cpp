/*
 * Reads the user's settings from the ini file into a Preferences record, writes them back, and
 * converts the stored default-font fields to and from a QFont and a QColor. Loading reads each key
 * with its own default and also loads the print offsets from the same file. Saving first copies
 * the given font and colour into the record, then writes every key through one ProfileFile opened
 * with Access::Once and commits it. Font sizes pass through UsableFontSize on every way in and
 * out, and colours are kept as one integer with red in the lowest byte.
 */
#include "app/Preferences.h"

#include "platform/FontDialog.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"

namespace {
const QString zooming = QStringLiteral("Zooming");
const QString defaultFont = QStringLiteral("Default Font");
const QString hints = QStringLiteral("Hints");
constexpr int kMaxFaceLength = 255;
}  // namespace

int UsableFontSize(int points) {
    constexpr int byDefault = 10, largest = 255;
    // A size below 1 becomes 10 and anything above 255 is capped: 0 or -5 gives 10, 300 gives 255,
    // and 12 stays 12.
    return points < 1 ? byDefault : qMin(points, largest);
}

void LoadPreferences(Preferences &p) {
    const ProfileFile ini(IniFileName(), ProfileFile::Access::Once);
    p.ZoomMain = ini.readInteger(zooming, QStringLiteral("Main"), 100);
    p.ZoomProp = ini.readInteger(zooming, QStringLiteral("Prop"), 30);
    loadAllPrintOffsets(ini);
    p.DefaultFontName = ini.readString(defaultFont, QStringLiteral("Name"), QStringLiteral("Arial"));
    // The stored size is clamped as it is read, so a Size=0 in the file loads as 10.
    p.DefaultFontSize = UsableFontSize(ini.readInteger(defaultFont, QStringLiteral("Size"), 10));
    p.DefaultFontBold = ini.readBool(defaultFont, QStringLiteral("Bold"), false);
    p.DefaultFontItalic = ini.readBool(defaultFont, QStringLiteral("Italic"), false);
    p.DefaultFontUnderline = ini.readBool(defaultFont, QStringLiteral("Underline"), false);
    p.DefaultFontStrikeout = ini.readBool(defaultFont, QStringLiteral("Strikeout"), false);
    p.DefaultFontColor = ini.readInteger(defaultFont, QStringLiteral("Color"), 0);
    p.ShowHints = ini.readBool(hints, QStringLiteral("On"), true);
}

void SavePreferences(Preferences &p, const QFont &font, const QColor &color) {
    // The fields follow the font first, so they are right even when a write below is refused.
    p.DefaultFontName = font.family();
    // When pointSize() is not positive, the rounded pointSizeF() is tried. A font sized in pixels
    // gives -1 from both, which UsableFontSize turns into 10.
    p.DefaultFontSize = UsableFontSize(font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF()));
    p.DefaultFontBold = font.bold();
    p.DefaultFontItalic = font.italic();
    p.DefaultFontUnderline = font.underline();
    p.DefaultFontStrikeout = font.strikeOut();
    // An invalid colour is stored as black, which is 0.
    p.DefaultFontColor = ColorToWindows(color);
    ProfileFile ini(IniFileName(), ProfileFile::Access::Once);  // one rewrite for all keys
    ini.writeInteger(zooming, QStringLiteral("Main"), p.ZoomMain);
    ini.writeInteger(zooming, QStringLiteral("Prop"), p.ZoomProp);
    ini.writeString(defaultFont, QStringLiteral("Name"), p.DefaultFontName);
    ini.writeInteger(defaultFont, QStringLiteral("Size"), p.DefaultFontSize);
    ini.writeBool(defaultFont, QStringLiteral("Bold"), p.DefaultFontBold);
    ini.writeBool(defaultFont, QStringLiteral("Italic"), p.DefaultFontItalic);
    ini.writeBool(defaultFont, QStringLiteral("Underline"), p.DefaultFontUnderline);
    ini.writeBool(defaultFont, QStringLiteral("Strikeout"), p.DefaultFontStrikeout);
    ini.writeInteger(defaultFont, QStringLiteral("Color"), p.DefaultFontColor);
    writeAllPrintOffsets(ini);
    ini.writeBool(hints, QStringLiteral("On"), p.ShowHints);
    ini.commit();
}

void SavePreferences(Preferences &p, const TFontDialog &dialog) {
    SavePreferences(p, dialog.currentFont(), dialog.color());
}

QFont DefaultFont(const Preferences &p) {
    // The stored face is cut to kMaxFaceLength characters before the font is built, so an
    // over-long name from the file cannot reach QFont.
    QFont font(p.DefaultFontName.left(kMaxFaceLength));
    font.setPointSize(UsableFontSize(p.DefaultFontSize));
    font.setBold(p.DefaultFontBold);
    font.setItalic(p.DefaultFontItalic);
    font.setUnderline(p.DefaultFontUnderline);
    font.setStrikeOut(p.DefaultFontStrikeout);
    return font;
}

QColor defaultFontColor(const Preferences &p) {
    return colorFromWindows(p.DefaultFontColor);
}

void ApplyDefaultFont(const Preferences &p, TFontDialog &dialog) {
    dialog.setCurrentFont(DefaultFont(p));
    dialog.setColor(defaultFontColor(p));
}

QColor colorFromWindows(int value) {
    const quint32 bits = quint32(value);
    // Each channel is masked to one byte, so the top byte drops out. For example, 0x123456 gives
    // red 0x56, green 0x34 and blue 0x12.
    return QColor(int(bits & 0xff), int((bits >> 8) & 0xff), int((bits >> 16) & 0xff));
}

int ColorToWindows(const QColor &color) {
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::black);
    // Red 255, green 128 and blue 0 give 255 | (128 << 8) = 0x80FF, which is 33023.
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}
