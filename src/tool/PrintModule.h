#pragma once
// The entry of the qmktool_print module, which holds what printing needs of the print system,
// so that the tool's other commands never load it.

#include "platform/PrintOffsets.h"

#include <QString>

class PageModel;
struct TLabelLayoutRecord;

// Prints page (its selection and print offsets as set) on the named printer, or on the system's
// default printer when name is empty, as one job of `copies` pages titled `title`; job is set to
// the id CUPS gave it. False with error set (the print system's reason) when the job was not
// taken; warning is set when the printer's paper differs from the layout's.
using QmkToolPrintFunction = bool (*)(const PageModel &page, const QString &printerName, int copies,
                                      const QString &title, int &job, QString &warning, QString &error);
inline constexpr char kQmkToolPrintSymbol[] = "qmktool_print_page";

// The name of the system's default printer; empty when none is set.
using QmkToolDefaultPrinterFunction = QString (*)();
inline constexpr char kQmkToolDefaultPrinterSymbol[] = "qmktool_default_printer";

// Prints the alignment sheet of layout, moved by offsets, on the named printer (the default one
// when empty); job, error and warning as above.
using QmkToolPrintAlignmentFunction = bool (*)(const TLabelLayoutRecord &layout, const PrintOffsets &offsets,
                                               const QString &printerName, int &job, QString &warning,
                                               QString &error);
inline constexpr char kQmkToolPrintAlignmentSymbol[] = "qmktool_print_alignment";
