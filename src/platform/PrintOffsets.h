#pragma once
// The four print adjustments, signed thousandths of an inch: where printing starts down and
// across, and extra space between rows and between columns. One type for every place that holds
// them: the settings (loaded and saved with the preferences, edited by the fine-tuning dialog)
// and the copy a print job takes of them. Not range-checked: a value put into the ini file by
// hand is used as it stands.
//
// Every printer shifts the print in its own way, so a printer (by its queue name) may have
// adjustments of its own, kept in the ini file's section "Printer:NAME" (PrinterOffsetsSection)
// with the same four keys. A printer without one uses the four keys of section "Printer", which
// were the only adjustments before: a file written then keeps printing where it did.

#include <QList>
#include <QString>
#include <cstdint>

class ProfileFile;

struct PrintOffsets {
    std::int32_t TopMarginNudge = 0;
    std::int32_t LeftMarginNudge = 0;
    std::int32_t VerticalSpacing = 0;
    std::int32_t HorizontalSpacing = 0;

    bool operator==(const PrintOffsets &) const = default;
};

// One printer's own adjustments.
struct PrinterOffsets {
    QString printerName;  // the queue name, as the print system spells it
    PrintOffsets offsets;
    bool operator==(const PrinterOffsets &) const = default;
};

// The adjustments of every printer without its own: section "Printer".
extern PrintOffsets GlobalPrintOffsets;
// The printers with adjustments of their own, each name once (queue names are matched without
// regard to letter case, as the print system does).
extern QList<PrinterOffsets> GlobalPrinterOffsets;

// The adjustments in force for a printer: its own, or GlobalPrintOffsets. An empty name (no
// printer) gives GlobalPrintOffsets.
PrintOffsets printOffsetsFor(const QString &printerName);
// Makes offsets the printer's own; an empty name sets GlobalPrintOffsets.
void setPrintOffsetsFor(const QString &printerName, const PrintOffsets &offsets);

// "Printer:" and the queue name, percent-encoded where a character is not a letter, a digit or
// one of "-._~" (a queue name may hold "]", which would end the section's name).
QString printerOffsetsSection(const QString &printerName);

// The adjustments a printer prints with according to an ini file: its own section's, where that
// section exists, each missing key taking the "Printer" section's value; otherwise section
// "Printer". An empty name reads section "Printer". A missing or unreadable value gives 0.
PrintOffsets loadPrintOffsets(const QString &iniPath, const QString &printerName = QString());
// True when some printer has a section of its own in the file: only then does it matter which
// printer is in use.
bool anyPrinterHasOwnOffsets(const QString &iniPath);

// Reads section "Printer" into GlobalPrintOffsets and every printer's section into
// GlobalPrinterOffsets (which drops printers the file no longer has).
void loadAllPrintOffsets(const ProfileFile &ini);
// Writes GlobalPrintOffsets to section "Printer" and each of GlobalPrinterOffsets to its own
// section, four keys each.
void writeAllPrintOffsets(ProfileFile &ini);
