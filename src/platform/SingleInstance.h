#pragma once
// At most one running copy per program file name and user. The first copy listens on a local
// socket; a later copy connects, asks the first to come forward and reports AnotherRunning, after
// which the program ends with exit code 0 without showing a window.
//
// The socket lives in the user's private runtime folder, where no other user can put one, and
// a socket only counts as another copy when the process behind it runs as this user: another
// user can neither stop the program from starting nor see its launches.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QWidget;

enum class InstanceStatus { First, AnotherRunning };

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    // The default name: the program file's name and the user id in the user's runtime folder,
    // e.g. "/run/user/1000/quillmark-1000"; empty when there is no private folder to be had.
    static QString defaultServerName();
    static QString serverNameFor(const QString &programFileName);
    // $XDG_RUNTIME_DIR when it is a folder of this user's that no one else may enter; otherwise
    // "quillmark-runtime-<uid>" in the temporary folder, made 0700 when missing and used only when it is
    // such a folder. Empty when neither is. Ends without a slash.
    static QString privateRuntimeFolder();

    explicit SingleInstanceGuard(const QString &serverName = defaultServerName(), QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    // First: no other copy of this user answered; this one now listens (or, if listening fails,
    // or there is no private folder, or the name is held by another user's socket, runs
    // unguarded).
    // AnotherRunning: the running copy has been asked to come forward.
    InstanceStatus claim();
    bool AnotherCopyRunning() { return claim() == InstanceStatus::AnotherRunning; }
    // Run in the first copy each time a later copy asks it to come forward.
    void onBroughtForward(std::function<void()> handler) { m_bringForward = std::move(handler); }
    bool isListening() const;

    // Shows a window normally and on top: un-minimises, raises, activates.
    static void bringWindowForward(QWidget *window);

private:
    void acceptConnections();

    QString m_name;
    QLocalServer *m_server = nullptr;
    std::function<void()> m_bringForward;
};
