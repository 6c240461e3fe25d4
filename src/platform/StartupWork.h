#pragma once
// Work that the program's first window need not wait for: it runs once start-up is over, that
// is once the main window is on screen and its first activation has finished. Needs no widgets.

#include <QObject>

#include <functional>

namespace StartupWork {

// The main window's start-up is under way (from its creation) or over. Over also when the main
// window goes before finishing it.
void begin();
void finish();
bool inProgress();

// Runs `work` once start-up is over, from the event loop (never inside the caller, nor inside
// the event processing of the start-up itself); at the next turn of the loop when no start-up
// is under way. Dropped when `context` goes first.
void whenOver(QObject *context, std::function<void()> work);

}  // namespace StartupWork
