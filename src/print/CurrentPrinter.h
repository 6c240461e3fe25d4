#pragma once
// The program's current printer: the system default until Print Setup changes it; every later
// print job uses what was chosen there.

class QPrinter;

// Made on first use, on the default printer's own paper.
QPrinter &CurrentPrinter();

// Sets printer's paper to its queue's own default (the driver's default or the user's saved
// choice), where Qt would start every printer on A4.
void usePrintersOwnPaper(QPrinter &printer);
