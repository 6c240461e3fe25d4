#pragma once
// Every question, notice and file dialog answered from a script, and remembered for the test to
// look at afterwards.

#include "platform/Services.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <deque>

struct AskedBox {
    QString text;
    QString caption;
    int flags = 0;
};

class ScriptedInteraction : public UserInteraction {
public:
    std::deque<int> answers;        // answers to Yes/No questions, in order; IDNO when empty
    std::deque<QString> openNames;  // open-dialog results; "" = cancel
    std::deque<QString> saveNames;  // save-dialog results; "" = cancel
    QList<AskedBox> boxes;
    QList<FileDialogRequest> openRequests, saveRequests;

    int messageBox(const QString &text, const QString &caption, int flags) override {
        boxes.append({text, caption, flags});
        if ((flags & 0xf) != MB_YESNO)
            return IDOK;
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return IDNO;
    }
    QString openFileName(const FileDialogRequest &request) override {
        openRequests.append(request);
        if (openNames.empty())
            return {};
        QString name = openNames.front();
        openNames.pop_front();
        return name;
    }
    // Addresses handed to the web browser; whether a browser could be started.
    QList<QUrl> openedUrls;
    bool browserStarts = true;
    bool openUrl(const QUrl &url) override {
        openedUrls.append(url);
        return browserStarts;
    }
    QString saveFileName(const FileDialogRequest &request) override {
        saveRequests.append(request);
        if (saveNames.empty())
            return {};
        QString name = saveNames.front();
        saveNames.pop_front();
        return name;
    }
};
