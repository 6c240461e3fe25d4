#include "HelpViewer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// A topic's HTML may name images or style sheets anywhere ("/dev/zero", another user's files);
// the help file carries none of its own, so nothing is loaded for a topic. Every answer is a
// real value (a blank image for images): given none, Qt's document and image handler read a
// local file themselves.
class HelpBrowser : public QTextBrowser {
public:
    QVariant loadResource(int type, const QUrl &) override {
        if (type != QTextDocument::ImageResource)
            return QVariant(QByteArray());
        static const QImage blank = [] {
            QImage image(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            return image;
        }();
        return blank;
    }
};
}  // namespace

namespace {
constexpr int kTopicRole = Qt::UserRole + 1;
}

HelpViewer *HelpViewer::instance() {
    static QPointer<HelpViewer> viewer;
    if (!viewer)
        viewer = new HelpViewer;
    return viewer;
}

HelpViewer::HelpViewer(QWidget *parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Help"));
    resize(760, 520);

    m_back = new QToolButton;
    m_back->setText(QStringLiteral("&Back"));
    m_back->setEnabled(false);
    auto *contentsButton = new QToolButton;
    contentsButton->setText(QStringLiteral("&Contents"));
    auto *searchButton = new QToolButton;
    searchButton->setText(QStringLiteral("&Search"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton);
    buttons->addWidget(searchButton);
    buttons->addWidget(m_back);
    buttons->addStretch();

    m_contents = new QListWidget;
    auto *searchPage = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchPage);
    auto *searchLabel =
        new QLabel(QStringLiteral("&Type the first letters of the word you are looking for:"));
    searchLabel->setWordWrap(true);
    m_search = new QLineEdit;
    searchLabel->setBuddy(m_search);
    m_keywords = new QListWidget;
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(m_search);
    searchLayout->addWidget(m_keywords);
    m_tabs = new QTabWidget;
    m_tabs->addTab(m_contents, QStringLiteral("Contents"));
    m_tabs->addTab(searchPage, QStringLiteral("Search"));

    m_contents->setAccessibleName(QStringLiteral("Contents"));
    m_keywords->setAccessibleName(QStringLiteral("Keywords"));
    m_text = new HelpBrowser;
    m_text->setAccessibleName(QStringLiteral("Help text"));
    m_text->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the help text"));
    m_text->setOpenLinks(false);
    auto *splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_text);
    splitter->setStretchFactor(1, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);

    connect(contentsButton, &QToolButton::clicked, this, [this] {
        m_tabs->setCurrentIndex(0);
        display(contentsTopic(), true);
    });
    connect(searchButton, &QToolButton::clicked, this, [this] {
        m_tabs->setCurrentIndex(1);
        m_search->setFocus();
    });
    connect(m_back, &QToolButton::clicked, this, &HelpViewer::goBack);
    connect(m_contents, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { display(item->data(kTopicRole).toString(), true); });
    connect(m_contents, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { display(item->data(kTopicRole).toString(), true); });
    connect(m_search, &QLineEdit::textChanged, this, &HelpViewer::filterKeywords);
    connect(m_search, &QLineEdit::returnPressed, this, &HelpViewer::openKeyword);
    connect(m_keywords, &QListWidget::itemActivated, this, [this] { openKeyword(); });
    connect(m_text, &QTextBrowser::anchorClicked, this, &HelpViewer::openLink);
}

bool HelpViewer::ensureLoaded(const QString &helpFilePath) {
    if (helpFilePath != m_loadedPath || !m_error.isEmpty()) {
        m_loadedPath = helpFilePath;
        m_error.clear();
        m_history.clear();
        m_currentId.clear();
        if (!m_file.load(helpFilePath, &m_error))
            m_file = HelpFile();
        fillLists();
    }
    if (!m_error.isEmpty()) {
        m_text->setPlainText(m_error);
        m_currentId.clear();
        m_back->setEnabled(false);
        return false;
    }
    return true;
}

void HelpViewer::fillLists() {
    m_contents->clear();
    for (const HelpTopic &topic : m_file.topics()) {
        if (topic.id == helpOnHelpTopic())
            continue;
        auto *item = new QListWidgetItem(topic.title.isEmpty() ? topic.id : topic.title, m_contents);
        item->setData(kTopicRole, topic.id);
    }
    filterKeywords(m_search->text());
}

void HelpViewer::filterKeywords(const QString &text) {
    m_keywords->clear();
    const QString prefix = text.trimmed();
    for (const QString &keyword : m_file.keywords()) {
        if (keyword.startsWith(prefix, Qt::CaseInsensitive))
            m_keywords->addItem(keyword);
    }
    if (m_keywords->count() > 0)
        m_keywords->setCurrentRow(0);
}

void HelpViewer::openKeyword() {
    const QListWidgetItem *item = m_keywords->currentItem();
    if (!item)
        return;
    const QList<const HelpTopic *> topics = m_file.topicsFor(item->text());
    if (!topics.isEmpty())
        display(topics.constFirst()->id, true);
}

void HelpViewer::openLink(const QUrl &url) {
    // "topic:<id>" or "topic:<id>#<anchor>" to another topic, "#<anchor>" within this one.
    if (url.scheme() == QStringLiteral("topic"))
        display(url.path(), true);
    else if (!url.scheme().isEmpty() || !url.path().isEmpty())
        return;  // nothing outside the help file is opened from here
    if (url.hasFragment())
        m_text->scrollToAnchor(url.fragment());
}

void HelpViewer::goBack() {
    if (m_history.isEmpty())
        return;
    const QString previous = m_history.takeLast();
    display(previous, false);
}

void HelpViewer::display(const QString &topicId, bool remember) {
    const HelpTopic *topic = m_file.find(topicId);
    if (!topic) {
        m_text->setPlainText(QStringLiteral("The help file has no topic %1.").arg(topicId));
        return;
    }
    if (remember && !m_currentId.isEmpty() && m_currentId != topic->id)
        m_history.append(m_currentId);
    m_currentId = topic->id;
    m_text->setHtml(topic->html);
    m_back->setEnabled(!m_history.isEmpty());
    setWindowTitle(topic->title.isEmpty() ? QStringLiteral("Help")
                                          : QStringLiteral("Help - ") + topic->title);
}

QString HelpViewer::shownText() const {
    return m_text->toPlainText();
}

bool HelpViewer::searchPageShown() const {
    return m_tabs->currentIndex() == 1;
}

void HelpViewer::bringUp() {
    // Help is asked for from modal dialogs. A window of its own would be blocked by the dialog,
    // and a modal one would block the dialog in turn; as a window owned by the dialog it is
    // outside the dialog's modality and both stay usable. When the dialog goes, the help stays
    // open on its own.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == this || (modal && isAncestorOf(modal)))
        modal = nullptr;
    if (modal && parentWidget() != modal) {
        setOwner(modal);
        modal->installEventFilter(this);
    }
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (modal && !isVisible())
        placeBeside(modal);
    show();
    raise();
    activateWindow();
}

void HelpViewer::placeBeside(QWidget *dialog) {
    // Never over the dialog, so both can be read: beside it where the screen has room, else
    // below or above it, else narrower beside it, else the dialog moves to the screen's left
    // edge to make room. A window system that places windows itself (Wayland) ignores the
    // moves, and nothing else depends on them.
    const QScreen *screen = dialog->screen();
    if (!screen)
        return;
    constexpr int kGapPx = 8;
    constexpr int kNarrowestPx = 300;
    const QRect room = screen->availableGeometry();
    const QRect frame = dialog->frameGeometry();
    // The window frame around the help's client area, as the dialog has it.
    const QSize decoration = frame.size() - dialog->geometry().size();
    QSize help = size() + decoration;
    const int rightRoom = room.right() - frame.right() - kGapPx;
    const int leftRoom = frame.left() - kGapPx - room.left();
    const int belowRoom = room.bottom() - frame.bottom() - kGapPx;
    const int aboveRoom = frame.top() - kGapPx - room.top();
    const int top = qBound(room.top(), frame.top(), qMax(room.top(), room.bottom() - help.height() + 1));
    const int left = qBound(room.left(), frame.left(), qMax(room.left(), room.right() - help.width() + 1));
    QPoint at;
    if (rightRoom >= help.width()) {
        at = QPoint(frame.right() + 1 + kGapPx, top);
    } else if (leftRoom >= help.width()) {
        at = QPoint(frame.left() - kGapPx - help.width(), top);
    } else if (belowRoom >= help.height()) {
        at = QPoint(left, frame.bottom() + 1 + kGapPx);
    } else if (aboveRoom >= help.height()) {
        at = QPoint(left, frame.top() - kGapPx - help.height());
    } else if (std::max(rightRoom, leftRoom) >= kNarrowestPx) {
        help.setWidth(std::max(rightRoom, leftRoom));
        at = QPoint(rightRoom >= leftRoom ? frame.right() + 1 + kGapPx : room.left(), top);
    } else if (room.width() - frame.width() - kGapPx >= kNarrowestPx) {
        dialog->move(dialog->pos() + QPoint(room.left() - frame.left(), 0));
        help.setWidth(std::min(help.width(), room.width() - frame.width() - kGapPx));
        at = QPoint(room.left() + frame.width() + kGapPx, top);
    } else {
        return;  // a screen too small for both: the help goes where the window system puts it
    }
    resize(help - decoration);
    move(at);
}

void HelpViewer::setOwner(QWidget *owner) {
    const bool wasVisible = isVisible();
    const QRect frame = geometry();
    if (QWidget *previous = parentWidget())
        previous->removeEventFilter(this);
    // Owned, it is the dialog's own modeless window (transient for it), which a window manager
    // keeps above the dialog; on its own again, an ordinary window.
    setParent(owner, owner ? Qt::Dialog : Qt::Window);  // hides the window
    if (wasVisible) {
        setGeometry(frame);
        show();
    }
}

bool HelpViewer::eventFilter(QObject *watched, QEvent *event) {
    // The owning dialog is closing: the help window stays, as a window of its own.
    if (watched == parentWidget() && event->type() == QEvent::Hide)
        setOwner(nullptr);
    return QWidget::eventFilter(watched, event);
}

void HelpViewer::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpViewer::showTopic(const QString &helpFilePath, const QString &topicId) {
    if (ensureLoaded(helpFilePath)) {
        m_tabs->setCurrentIndex(0);
        display(topicId, true);
    }
    bringUp();
}

void HelpViewer::showSearch(const QString &helpFilePath) {
    if (ensureLoaded(helpFilePath)) {
        if (m_currentId.isEmpty())
            display(contentsTopic(), false);
        m_search->clear();
        m_tabs->setCurrentIndex(1);
    }
    bringUp();
    m_search->setFocus();
}
