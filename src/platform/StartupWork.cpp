#include "platform/StartupWork.h"

#include <QList>
#include <QPointer>
#include <QTimer>

namespace {

struct Job {
    QPointer<QObject> context;
    std::function<void()> work;
};

bool g_inProgress = false;
QList<Job> &waiting() {
    static QList<Job> jobs;
    return jobs;
}

// A zero timer rather than a queued call (which is what QTimer::singleShot(0) makes): events
// already waiting, such as the rest of the first paint and the user's first clicks, go first.
void post(QObject *context, std::function<void()> work) {
    auto *timer = new QTimer(context);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, context, [timer, work = std::move(work)] {
        timer->deleteLater();
        work();
    });
    timer->start(0);
}

}  // namespace

namespace StartupWork {

void begin() {
    g_inProgress = true;
}

void finish() {
    g_inProgress = false;
    const QList<Job> jobs = std::exchange(waiting(), {});
    for (const Job &job : jobs)
        if (job.context)
            post(job.context, job.work);
}

bool inProgress() {
    return g_inProgress;
}

void whenOver(QObject *context, std::function<void()> work) {
    if (g_inProgress)
        waiting().append(Job{context, std::move(work)});
    else
        post(context, std::move(work));
}

}  // namespace StartupWork
