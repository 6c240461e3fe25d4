#include "PrintOffsets.h"

#include "ProfileFile.h"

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

PrinterOffsets *ownEntry(const QString &printerName) {
    for (PrinterOffsets &entry : GlobalPrinterOffsets)
        if (samePrinter(entry.printerName, printerName))
            return &entry;
    return nullptr;
}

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
    return QUrl::fromPercentEncoding(section.mid(kSectionPrefix.size()).toUtf8());
}

}  // namespace

PrintOffsets printOffsetsFor(const QString &printerName) {
    if (const PrinterOffsets *own = printerName.isEmpty() ? nullptr : ownEntry(printerName))
        return own->offsets;
    return GlobalPrintOffsets;
}

bool hasOwnPrintOffsets(const QString &printerName) {
    return !printerName.isEmpty() && ownEntry(printerName);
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
    return kSectionPrefix + QString::fromLatin1(QUrl::toPercentEncoding(printerName));
}

PrintOffsets loadPrintOffsets(const QString &iniPath, const QString &printerName) {
    const ProfileFile ini(iniPath, ProfileFile::Access::Once);
    const PrintOffsets fallback = readSection(ini, kFallbackSection, PrintOffsets{});
    if (printerName.isEmpty())
        return fallback;
    const QString own = printerOffsetsSection(printerName);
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
    GlobalPrintOffsets = readSection(ini, kFallbackSection, PrintOffsets{});
    GlobalPrinterOffsets.clear();
    for (const QString &section : ini.sectionNames()) {
        const QString printer = printerOfSection(section);
        if (!printer.isEmpty() && !ownEntry(printer))
            GlobalPrinterOffsets.append(
                PrinterOffsets{printer, readSection(ini, section, GlobalPrintOffsets)});
    }
}

void writeAllPrintOffsets(ProfileFile &ini) {
    writeSection(ini, kFallbackSection, GlobalPrintOffsets);
    for (const PrinterOffsets &own : GlobalPrinterOffsets)
        writeSection(ini, printerOffsetsSection(own.printerName), own.offsets);
}
