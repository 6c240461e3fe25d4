#pragma once
// F1 anywhere in the program: the help topic of the window in front (the dialog's own topic, the
// contents for the main window and for a window without a topic of its own).

#include <QString>

namespace HelpKey {

// Watches the application's keys; once per run, later calls do nothing.
void install();

// The topic id F1 opens over a window of that class ("1001", "contents", ...).
QString topicFor(const QString &windowClassName);

}  // namespace HelpKey
