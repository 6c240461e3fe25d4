/*
 * Keeps the one print selection runner in a function-local static; installing replaces it, reading
 * returns a reference to it.
 */
#include "print/PrintSelection.h"

namespace {
PrintSelectionRunner &runnerSlot() {
    static PrintSelectionRunner runner;
    return runner;
}
}  // namespace

void setPrintSelectionRunner(PrintSelectionRunner runner) {
    runnerSlot() = std::move(runner);
}

const PrintSelectionRunner &printSelectionRunner() {
    return runnerSlot();
}
