#include "PrintOffsets.h"

#include "ProfileFile.h"

PrintOffsets GlobalPrintOffsets;

PrintOffsets loadPrintOffsets(const QString &iniPath) {
    const ProfileFile ini(iniPath);
    const QString printer = QStringLiteral("Printer");
    PrintOffsets offsets;
    offsets.TopMarginNudge = ini.readInteger(printer, QStringLiteral("TopMarginNudge"), 0);
    offsets.LeftMarginNudge = ini.readInteger(printer, QStringLiteral("LeftMarginNudge"), 0);
    offsets.VerticalSpacing = ini.readInteger(printer, QStringLiteral("VerticalSpacing"), 0);
    offsets.HorizontalSpacing = ini.readInteger(printer, QStringLiteral("HorizontalSpacing"), 0);
    return offsets;
}
