/*
 * Builds the panel shown when no page is open: a wrapping hint, New and Open buttons in a row, a
 * caption, and a column of flat buttons for recent files, with a stretch below them. The New and
 * Open clicks are forwarded as the panel's own signals. setRecentFiles replaces the recent buttons
 * whenever the list changes, and each button reports its position in the list it was built from.
 */
#include "app/StartPanel.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StartPanel::StartPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StartPanel"));
    Hint = new QLabel(
        QStringLiteral(
            "No page is open. Start a new page of labels on a label stock, or open a page you saved."),
        this);
    Hint->setWordWrap(true);
    NewButton = new QPushButton(QStringLiteral("New..."), this);
    NewButton->setObjectName(QStringLiteral("StartNewButton"));
    NewButton->setToolTip(QStringLiteral("Choose a label stock for a new page"));
    OpenButton = new QPushButton(QStringLiteral("Open..."), this);
    OpenButton->setObjectName(QStringLiteral("StartOpenButton"));
    OpenButton->setToolTip(QStringLiteral("Open a saved page"));
    RecentCaption = new QLabel(QStringLiteral("Recent files:"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(NewButton);
    buttons->addWidget(OpenButton);
    buttons->addStretch(1);
    m_recent = new QVBoxLayout;
    m_recent->setSpacing(2);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(Hint);
    column->addLayout(buttons);
    column->addSpacing(8);
    column->addWidget(RecentCaption);
    column->addLayout(m_recent);
    column->addStretch(1);

    connect(NewButton, &QPushButton::clicked, this, &StartPanel::newClicked);
    connect(OpenButton, &QPushButton::clicked, this, &StartPanel::openClicked);
    setRecentFiles({});
}

void StartPanel::setRecentFiles(const QStringList &paths) {
    // The same list with a matching button count returns at once, so repeated calls do not rebuild
    // the buttons.
    if (paths == m_paths && RecentButtons.size() == paths.size())
        return;
    m_paths = paths;
    // The old buttons are deleted before new ones are made, which also takes them out of m_recent.
    qDeleteAll(RecentButtons);
    RecentButtons.clear();
    for (int i = 0; i < paths.size(); ++i) {
        auto *button = new QPushButton(QFileInfo(paths[i]).fileName(), this);
        button->setFlat(true);
        button->setToolTip(paths[i]);
        button->setAccessibleDescription(paths[i]);
        button->setStyleSheet(QString());
        m_recent->addWidget(button, 0, Qt::AlignLeft);
        // The lambda captures i, so the signal carries the index into the list passed at the last
        // rebuild and not the path itself.
        connect(button, &QPushButton::clicked, this, [this, i] { emit recentClicked(i); });
        RecentButtons.append(button);
    }
    RecentCaption->setVisible(!paths.isEmpty());
    // The panel is resized to fit the new number of buttons.
    adjustSize();
}
