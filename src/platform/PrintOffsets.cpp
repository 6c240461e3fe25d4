/*
 * Keeps the program-wide print adjustments and moves them between memory and the ini file.
 * GlobalPrintOffsets holds section "Printer". GlobalPrinterOffsets holds one entry per printer
 * section, found by queue name without regard to case. printOffsetsFor and setPrintOffsetsFor read
 * and change these lists in memory only. loadAllPrintOffsets fills both lists from one parsed
 * file, and writeAllPrintOffsets writes them back. loadPrintOffsets and anyPrinterHasOwnOffsets
 * read a file directly and leave the lists untouched.
 */
#include "PrintOffsets.h"

#include "Log.h"
#include "ProfileFile.h"

#include <QSet>

#include <QUrl>

PrintOffsets GlobalPrintOffsets;
QList<PrinterOffsets> GlobalPrinterOffsets;

namespace {

const QString kFallbackSection = QStringLiteral("Printer");
const QString kSectionPrefix = QStringLiteral("Printer:");
const QString kTop = QStringLiteral("TopMarginNudge");
const QString kLeft = QStringLiteral("LeftMarginNudge");
const QString kVertical = QStringLiteral("VerticalSpacing");
const QString kHorizontal = QStringLiteral("HorizontalSpacing");

bool samePrinter(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The returned pointer points into GlobalPrinterOffsets, so any append to the list or clear of it
// can leave it dangling; callers use it at once and do not keep it.
PrinterOffsets *ownEntry(const QString &printerName) {
    for (PrinterOffsets &entry : GlobalPrinterOffsets)
        if (samePrinter(entry.printerName, printerName))
            return &entry;
    return nullptr;
}

// A file holds a few printers; a damaged one may hold thousands of such sections, each of which
// would cost a rewrite of four keys at every save. Beyond this many the rest are left out.
constexpr qsizetype kMaxPrinters = 64;

// A missing key, or text that parseInteger rejects, gives defaultValue: "12" gives 12, while an
// absent key gives the fallback section's value.
int integerOr(const ProfileFile::Section &section, const QString &key, int defaultValue) {
    int value = 0;
    const std::optional<QString> text = section.value(key);
    return text && ProfileFile::parseInteger(*text, &value) ? value : defaultValue;
}

PrintOffsets readSection(const ProfileFile::Section &section, const PrintOffsets &defaults) {
    return PrintOffsets{integerOr(section, kTop, defaults.TopMarginNudge),
                        integerOr(section, kLeft, defaults.LeftMarginNudge),
                        integerOr(section, kVertical, defaults.VerticalSpacing),
                        integerOr(section, kHorizontal, defaults.HorizontalSpacing)};
}

// Same rules as the overload above, but it looks each key up by section name in the file;
// loadPrintOffsets needs only two sections, so it has no reason to parse them all.
PrintOffsets readSection(const ProfileFile &ini, const QString &section, const PrintOffsets &defaults) {
    PrintOffsets offsets;
    offsets.TopMarginNudge = ini.readInteger(section, kTop, defaults.TopMarginNudge);
    offsets.LeftMarginNudge = ini.readInteger(section, kLeft, defaults.LeftMarginNudge);
    offsets.VerticalSpacing = ini.readInteger(section, kVertical, defaults.VerticalSpacing);
    offsets.HorizontalSpacing = ini.readInteger(section, kHorizontal, defaults.HorizontalSpacing);
    return offsets;
}

void writeSection(ProfileFile &ini, const QString &section, const PrintOffsets &offsets) {
    ini.writeInteger(section, kTop, offsets.TopMarginNudge);
    ini.writeInteger(section, kLeft, offsets.LeftMarginNudge);
    ini.writeInteger(section, kVertical, offsets.VerticalSpacing);
    ini.writeInteger(section, kHorizontal, offsets.HorizontalSpacing);
}

// The printer a section belongs to, or empty for any other section.
QString printerOfSection(const QString &section) {
    if (!section.startsWith(kSectionPrefix, Qt::CaseInsensitive))
        return {};
    // This reverses printerOffsetsSection, so "Printer:Laser%202" gives "Laser 2". The bare
    // section "Printer" lacks the colon and gives empty, as does an empty name after the prefix.
    return QUrl::fromPercentEncoding(section.mid(kSectionPrefix.size()).toUtf8());
}

}  // namespace

PrintOffsets printOffsetsFor(const QString &printerName) {
    if (const PrinterOffsets *own = printerName.isEmpty() ? nullptr : ownEntry(printerName))
        return own->offsets;
    return GlobalPrintOffsets;
}

void setPrintOffsetsFor(const QString &printerName, const PrintOffsets &offsets) {
    if (printerName.isEmpty())
        GlobalPrintOffsets = offsets;
    else if (PrinterOffsets *own = ownEntry(printerName))
        own->offsets = offsets;
    else
        GlobalPrinterOffsets.append(PrinterOffsets{printerName, offsets});
}

QString printerOffsetsSection(const QString &printerName) {
    // For example, "Laser 2" becomes "Printer:Laser%202".
    return kSectionPrefix + QString::fromLatin1(QUrl::toPercentEncoding(printerName));
}

PrintOffsets loadPrintOffsets(const QString &iniPath, const QString &printerName) {
    const ProfileFile ini(iniPath, ProfileFile::Access::Once);
    const PrintOffsets fallback = readSection(ini, kFallbackSection, PrintOffsets{});
    if (printerName.isEmpty())
        return fallback;
    const QString own = printerOffsetsSection(printerName);
    // The printer's section is read with fallback as its defaults, so each key it lacks takes the
    // "Printer" value rather than 0.
    return ini.sectionExists(own) ? readSection(ini, own, fallback) : fallback;
}

bool anyPrinterHasOwnOffsets(const QString &iniPath) {
    const ProfileFile ini(iniPath, ProfileFile::Access::Once);
    for (const QString &section : ini.sectionNames())
        if (!printerOfSection(section).isEmpty())
            return true;
    return false;
}

void loadAllPrintOffsets(const ProfileFile &ini) {
    // One pass over the file for every section.
    const QList<ProfileFile::Section> sections = ini.sections();
    // This reset comes before the search, so a file without section "Printer" gives all zeros.
    // Only the first matching section is read.
    GlobalPrintOffsets = PrintOffsets{};
    for (const ProfileFile::Section &section : sections) {
        if (section.name.compare(kFallbackSection, Qt::CaseInsensitive) == 0) {
            GlobalPrintOffsets = readSection(section, PrintOffsets{});
            break;
        }
    }
    GlobalPrinterOffsets.clear();
    QSet<QString> seen;  // case-folded: two spellings of one queue name are one printer
    for (const ProfileFile::Section &section : sections) {
        const QString printer = printerOfSection(section.name);
        if (printer.isEmpty() || seen.contains(printer.toCaseFolded()))
            continue;
        // Duplicate spellings are skipped before this check, so they do not use up the limit.
        if (GlobalPrinterOffsets.size() == kMaxPrinters) {
            qCInfo(lcFiles) << "only the first" << kMaxPrinters << "printers' adjustments are read from"
                            << ini.fileName();
            break;
        }
        seen.insert(printer.toCaseFolded());
        // The defaults are the "Printer" values read above, which is why that loop must run first.
        GlobalPrinterOffsets.append(PrinterOffsets{printer, readSection(section, GlobalPrintOffsets)});
    }
}

void writeAllPrintOffsets(ProfileFile &ini) {
    // Only writes: a "Printer:" section whose printer is not in the list is left in the file as it
    // stands.
    writeSection(ini, kFallbackSection, GlobalPrintOffsets);
    for (const PrinterOffsets &own : GlobalPrinterOffsets)
        writeSection(ini, printerOffsetsSection(own.printerName), own.offsets);
}
