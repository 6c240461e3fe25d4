#pragma once
// How the print command asks which labels to print and how many copies: it hands a request to
// a runner and reads the answer. The real runner shows the print selection dialog; tests install
// scripted runners, so the command is tested without a person.

#include "sheet/PageModel.h"
#include "sheet/PrintGeometry.h"

#include <functional>

class QPrinter;
class QWidget;

// The dialog's modal result for its Print button; any other result means nothing is printed.
constexpr int kPrintSelectionResultPrint = 99;

struct PrintSelectionRequest {
    // The page: its CurrentLayout gives the dialog's inputs, its labels tell which are empty.
    const PageModel *page = nullptr;
    // The current printer; the dialog's Setup changes it, a preview reads its resolution,
    // paper and physical offsets.
    QPrinter *printer = nullptr;
    PrintOffsets offsets;  // the current printer's adjustments, for a preview only
    int copies = 1;        // the copy count the dialog starts with (Print Setup's, or the last)
    QWidget *parent = nullptr;
};

struct PrintSelectionAnswer {
    int ModalResult = 2;               // kPrintSelectionResultPrint to print
    LabelCheckedFlags LabelChecked{};  // all 501 flags as the dialog holds them
    int Copies = 1;
};

using PrintSelectionRunner = std::function<PrintSelectionAnswer(const PrintSelectionRequest &)>;

// The runner the print command and the PDF export call; empty until installed, and an empty
// runner prints nothing.
void setPrintSelectionRunner(PrintSelectionRunner runner);
const PrintSelectionRunner &printSelectionRunner();
