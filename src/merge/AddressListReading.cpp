/*
 * Reads an address list file on a worker thread while the calling thread shows a progress window,
 * then returns the list or rethrows whatever the reading threw. Progress and cancelling cross
 * between the threads through two atomics: the reading callback stores how far it has come in
 * thousandths and returns false once cancelled is set, which ReadProgress turns into an
 * AddressListError. A local event loop runs until the thread finishes, excluding user input until
 * the progress window has appeared.
 */
#include "merge/AddressListReading.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>

AddressList readAddressListWithProgress(const QString &path, QWidget *parent) {
    constexpr int kSteps = 1000;
    std::atomic<int> reached{0};  // in thousandths of the text
    std::atomic<bool> cancelled{false};
    AddressList list;
    std::exception_ptr failure;
    const ReadProgress progress{[&reached, &cancelled](qsizetype done, qsizetype total) {
        // A text of 0 characters counts as fully read; 128 done of 512 gives 250.
        reached = total > 0 ? int(double(done) / double(total) * kSteps) : kSteps;
        return !cancelled.load();
    }};
    // The lambda captures the locals by reference, which holds only because the thread is waited
    // for before they go out of scope.
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            list = readAddressListFile(path, progress);
        } catch (...) {
            failure = std::current_exception();
        }
    }));

    QProgressDialog dialog(QStringLiteral("Reading %1 ...").arg(QFileInfo(path).fileName()),
                           QStringLiteral("Cancel"), 0, kSteps, parent);
    dialog.setObjectName(QStringLiteral("AddressListProgress"));
    dialog.setWindowTitle(QStringLiteral("Fill from Address List"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setValue(0);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&cancelled] { cancelled = true; });
    // Until the progress window shows, the person's input waits: the window behind it must not
    // start another command while the list is read.
    QEventLoop loop;
    bool shown = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        // setValue also shows the window once the minimum duration has passed.
        dialog.setValue(std::min(reached.load(), kSteps - 1));
        if (dialog.wasCanceled())
            cancelled = true;
        if (!shown && dialog.isVisible()) {
            shown = true;
            loop.quit();
        }
    });
    // The thread's end quits the loop so the while condition sees it finished.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    poll.start();
    // The poll quits the loop once, on first showing, so it restarts admitting user input and the
    // Cancel button can be pressed.
    while (!thread->isFinished())
        loop.exec(shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // Waiting makes the worker's writes to list and failure complete before they are read here.
    thread->wait();
    poll.stop();
    dialog.reset();
    // The reading's exception, including a cancel, reaches the caller on its own thread.
    if (failure)
        std::rethrow_exception(failure);
    return list;
}
