#pragma once
// Ends the process as soon as a window is on screen (exposed) and ready, so a start-up can be
// timed as a whole process. It ends there and then: what a program leaves to run once its
// window is up (and its teardown) is not start-up, and is not timed.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>

inline void exitWhenShown(
    QWidget &window, const std::function<bool()> &ready = [] { return true; },
    const std::function<void()> &cleanUp = [] {}) {
    auto *poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, ready, cleanUp] {
        if (window.windowHandle() && window.windowHandle()->isExposed() && ready()) {
            cleanUp();
            std::fflush(nullptr);
            std::_Exit(0);
        }
    });
    poll->start(0);
}
