/*
 * Finds the installed symbol fonts by asking fontconfig for every scalable outline font and
 * reading the character-map records straight from each font file. scanInstalledFonts keeps a
 * family once any of its faces passes hasMicrosoftSymbolCmap, then sorts the names and builds a
 * lower-case set. installedScan caches that one result for the run, and symbolFontFamilies and
 * isSymbolFontFamily both read it, while scanSymbolFontFamilies repeats the scan on every call.
 * The byte readers read big-endian, as sfnt files store their numbers.
 */
#include "platform/SymbolFonts.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace {

// Packs four characters into a big-endian 32-bit tag, the first in the high byte, so it compares
// directly with a tag read by readU32.
constexpr quint32 tag(char a, char b, char c, char d) {
    return (quint32(quint8(a)) << 24) | (quint32(quint8(b)) << 16) | (quint32(quint8(c)) << 8) | quint8(d);
}

// Reads exactly size bytes at offset; false when the file ends first.
bool readAt(QIODevice &file, qint64 offset, char *out, qint64 size) {
    // A negative offset fails without seeking, and an offset from a damaged table that points past
    // the end fails on the short read.
    return offset >= 0 && file.seek(offset) && file.read(out, size) == size;
}

bool readU16(QIODevice &file, qint64 offset, quint16 &value) {
    uchar bytes[2];
    if (!readAt(file, offset, reinterpret_cast<char *>(bytes), 2))
        return false;
    value = qFromBigEndian<quint16>(bytes);
    return true;
}

bool readU32(QIODevice &file, qint64 offset, quint32 &value) {
    uchar bytes[4];
    if (!readAt(file, offset, reinterpret_cast<char *>(bytes), 4))
        return false;
    value = qFromBigEndian<quint32>(bytes);
    return true;
}

struct Scan {
    QStringList families;   // sorted for the picker
    QSet<QString> lowered;  // for the editor's charset lookups
};

// Only the first family name a font lists (index 0) is used; a font without one gives an empty
// string, which the scan skips.
QString familyOf(FcPattern *font) {
    FcChar8 *family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch || !family)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(family));
}

Scan scanInstalledFonts() {
    Scan scan;
    // The scalable outline fonts of the configuration Qt's font database reads (the current
    // one): bitmap and stroke fonts cannot be symbol fonts here.
    FcPattern *pattern = FcPatternBuild(nullptr, FC_SCALABLE, FcTypeBool, FcTrue, FC_OUTLINE, FcTypeBool,
                                        FcTrue, static_cast<char *>(nullptr));
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, static_cast<char *>(nullptr));
    FcFontSet *fonts = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    if (fonts) {
        QSet<QString> found;
        for (int i = 0; i < fonts->nfont; ++i) {
            FcPattern *font = fonts->fonts[i];
            FcChar8 *file = nullptr;
            int index = 0;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file)
                continue;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            const QString family = familyOf(font);
            // found holds only families already proved to be symbol fonts, so a family whose first
            // listed face lacks the map is still tried through its later faces.
            if (family.isEmpty() || found.contains(family))
                continue;
            QFile fontFile(QString::fromUtf8(reinterpret_cast<const char *>(file)));
            // The low 16 bits of the index number the face in a collection; the high bits
            // name an instance of a variable font, which shares the face's character map.
            if (fontFile.open(QIODevice::ReadOnly) && hasMicrosoftSymbolCmap(fontFile, index & 0xffff))
                found.insert(family);
        }
        FcFontSetDestroy(fonts);
        scan.families = QStringList(found.cbegin(), found.cend());
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    // Case is ignored first, and plain code-unit order only breaks ties: "Symbol" and "symbol"
    // compare equal ignoring case, then "Symbol" goes first because 'S' is below 's'. The order
    // therefore never depends on how the set iterates.
    std::sort(scan.families.begin(), scan.families.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    for (const QString &family : scan.families)
        scan.lowered.insert(family.toLower());
    return scan;
}

const Scan &installedScan() {
    static const Scan scan = scanInstalledFonts();
    return scan;
}

}  // namespace

bool hasMicrosoftSymbolCmap(QIODevice &file, int faceIndex) {
    quint32 version = 0;
    if (!readU32(file, 0, version))
        return false;
    qint64 offsetTable = 0;
    // In a collection the face count is at byte 8 and the face offsets start at byte 12, four
    // bytes each, so face 2's offset is read at byte 20. The sfnt version is then read again at
    // that face's own offset.
    if (version == tag('t', 't', 'c', 'f')) {
        quint32 faces = 0;
        if (faceIndex < 0 || !readU32(file, 8, faces) || quint32(faceIndex) >= faces)
            return false;
        quint32 faceOffset = 0;
        if (!readU32(file, 12 + 4 * qint64(faceIndex), faceOffset) || !readU32(file, faceOffset, version))
            return false;
        offsetTable = faceOffset;
    } else if (faceIndex != 0) {
        return false;
    }
    // Only TrueType (0x00010000 or 'true') and CFF ('OTTO') outlines are read further.
    if (version != 0x00010000 && version != tag('O', 'T', 'T', 'O') && version != tag('t', 'r', 'u', 'e'))
        return false;
    quint16 tables = 0;
    if (!readU16(file, offsetTable + 4, tables))
        return false;
    // One read for the whole table directory: 16 bytes per table, at most 65535 tables.
    QByteArray directory(qint64(tables) * 16, Qt::Uninitialized);
    if (!readAt(file, offsetTable + 12, directory.data(), directory.size()))
        return false;
    const auto *entry = reinterpret_cast<const uchar *>(directory.constData());
    // Each directory entry is 16 bytes, with the table tag at byte 0 and the table's offset at
    // byte 8.
    for (int t = 0; t < tables; ++t, entry += 16) {
        if (qFromBigEndian<quint32>(entry) != tag('c', 'm', 'a', 'p'))
            continue;
        const qint64 cmap = qFromBigEndian<quint32>(entry + 8);
        quint16 encodings = 0;
        if (!readU16(file, cmap + 2, encodings))
            return false;
        QByteArray records(qint64(encodings) * 8, Qt::Uninitialized);
        if (!readAt(file, cmap + 4, records.data(), records.size()))
            return false;
        const auto *record = reinterpret_cast<const uchar *>(records.constData());
        // Each encoding record is 8 bytes: a two-byte platform id, then a two-byte encoding id.
        for (int e = 0; e < encodings; ++e, record += 8)
            if (qFromBigEndian<quint16>(record) == 3 && qFromBigEndian<quint16>(record + 2) == 0)
                return true;
        // Only the first cmap entry in the directory is examined; a cmap without a 3/0 record ends
        // the search as not a symbol font.
        return false;
    }
    return false;
}

QStringList scanSymbolFontFamilies() {
    return scanInstalledFonts().families;
}

QStringList symbolFontFamilies() {
    return installedScan().families;
}

bool isSymbolFontFamily(const QString &family) {
    return installedScan().lowered.contains(family.toLower());
}
