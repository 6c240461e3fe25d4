#pragma once
// What the main window shows while it has no page: a short hint, New and Open, and the recent
// files, each a button that opens it. It stands over the empty page area and hides once a page
// is shown.

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

class StartPanel : public QWidget {
    Q_OBJECT
public:
    explicit StartPanel(QWidget *parent = nullptr);

    // One button per path, in order, named by the file's name (the whole path in its hint).
    void setRecentFiles(const QStringList &paths);

    QLabel *Hint;
    QPushButton *NewButton;
    QPushButton *OpenButton;
    QLabel *RecentCaption;  // hidden while there are no recent files
    QList<QPushButton *> RecentButtons;

signals:
    void newClicked();
    void openClicked();
    void recentClicked(int index);  // from 0, in the order given

private:
    QVBoxLayout *m_recent;
    QStringList m_paths;
};
