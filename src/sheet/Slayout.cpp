#include "sheet/Slayout.h"

#include "platform/Log.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Services.h"
#include "sheet/FilerError.h"
#include "sheet/LayoutDescription.h"
#include "sheet/LayoutEditor.h"
#include "sheet/QMKpanel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

namespace {

// Item data holding the catalogue's own bytes of a name, so a name that Windows-1252 cannot
// carry through a QString unchanged still selects its layout.
constexpr int kNameBytesRole = Qt::UserRole + 1;

constexpr int kClientWidth = 542;
constexpr int kClientHeight = 349;
constexpr int kButtonPanelHeight = 50;
// The preferences file keeps the size a person made the dialog: [Select Layout] Width, Height.
const QString kSizeSection = QStringLiteral("Select Layout");

QPushButton *makeButton(QWidget *parent, const QString &caption, int left) {
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(left, 9, 89, 33);
    return button;
}

}  // namespace

TSelectLayout::TSelectLayout(QWidget *parent) : QDialog(parent, DialogWindowFlags()) {
    setWindowTitle(QStringLiteral("Select Layout"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    // Opens at its design size and can be made larger, never smaller: the lists take the room.
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    setSizeGripEnabled(true);
    showHelpTopic = [](int context) { ShowHelpTopic(context); };

    Label1 = new QLabel(QStringLiteral("Available Layouts"), this);
    Label1->move(14, 11);
    Label1->adjustSize();

    LayoutList = new QListWidget(this);
    LayoutList->setObjectName(QStringLiteral("LayoutList"));
    LayoutList->setGeometry(14, 30, 510, 145);
    LayoutList->setSelectionMode(QAbstractItemView::SingleSelection);
    LayoutList->setSortingEnabled(false);
    // One line per entry: with uniform rows the list lays out thousands of stocks, and shows or
    // hides them at each keystroke of the search, without measuring each one.
    LayoutList->setUniformItemSizes(true);
    LayoutList->setToolTip(QStringLiteral("Select a layout from this list"));
    LayoutList->setAccessibleName(QStringLiteral("Available Layouts"));

    Label2 = new QLabel(QStringLiteral("Description"), this);
    Label2->move(14, 178);
    Label2->adjustSize();

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(15, 199, 509, 96);
    ListBox1->setToolTip(QStringLiteral("This is a description of the selected layout"));
    ListBox1->setAccessibleName(QStringLiteral("Description"));
    // Two columns of half the width each: lines run down the first column, then the second.
    ListBox1->setFlow(QListView::TopToBottom);
    ListBox1->setWrapping(true);
    ListBox1->setResizeMode(QListView::Adjust);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setGridSize(
        QSize((ListBox1->width() - 2 * ListBox1->frameWidth()) / 2, ListBox1->fontMetrics().height() + 2));
    // The seven lines always fit the two columns. A scroll bar that may appear has its room kept
    // free by the list, which would cost the first column its sixth line.
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    buttonPanel = new QWidget(this);
    buttonPanel->setGeometry(0, kClientHeight - kButtonPanelHeight, kClientWidth, kButtonPanelHeight);
    okbutton = makeButton(buttonPanel, QStringLiteral("Ok"), 10);
    okbutton->setObjectName(QStringLiteral("okbutton"));
    okbutton->setDefault(true);
    CancelButton = makeButton(buttonPanel, QStringLiteral("Cancel"), 107);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    Helpbutton = makeButton(buttonPanel, QStringLiteral("Help"), 437);
    Helpbutton->setObjectName(QStringLiteral("Helpbutton"));

    // Beside "Available Layouts", so the list and everything under it keep their places.
    LayoutFilter = new QLineEdit(this);
    LayoutFilter->setObjectName(QStringLiteral("LayoutFilter"));
    LayoutFilter->setGeometry(150, 5, 374, 22);
    LayoutFilter->setPlaceholderText(
        QStringLiteral("Search: number, maker or size (5160, avery 63.5, 2 x 4)"));
    LayoutFilter->setClearButtonEnabled(true);
    LayoutFilter->setAccessibleName(QStringLiteral("Search layouts"));
    LayoutFilter->setToolTip(QStringLiteral("Type words of the name, a product number or a label size"));

    StockOrigin = new QLabel(this);
    StockOrigin->setObjectName(QStringLiteral("StockOrigin"));
    StockOrigin->setGeometry(100, 178, 424, Label2->height());
    StockOrigin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    NewLayoutButton = makeButton(buttonPanel, QStringLiteral("New Layout..."), 218);
    NewLayoutButton->setObjectName(QStringLiteral("NewLayoutButton"));
    NewLayoutButton->setToolTip(QStringLiteral("Make a layout of your own, starting from the selected one"));
    EditLayoutButton = makeButton(buttonPanel, QStringLiteral("Edit Layout..."), 315);
    EditLayoutButton->setObjectName(QStringLiteral("EditLayoutButton"));
    EditLayoutButton->setToolTip(QStringLiteral("Change one of your own layouts"));
    EditLayoutButton->setEnabled(false);

    connect(LayoutFilter, &QLineEdit::textChanged, this, &TSelectLayout::LayoutFilterChange);
    LayoutFilter->installEventFilter(this);
    // The search comes before the list in the tab order and has the focus when the dialog opens,
    // so typing a product number finds it at once (the arrow keys move through the list from
    // there, and Enter takes the selected stock); Ctrl+F reaches it from anywhere.
    setTabOrder(LayoutFilter, LayoutList);
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        LayoutFilter->setFocus(Qt::ShortcutFocusReason);
        LayoutFilter->selectAll();
    });
    connect(NewLayoutButton, &QPushButton::clicked, this, &TSelectLayout::NewLayoutButtonClick);
    connect(EditLayoutButton, &QPushButton::clicked, this, &TSelectLayout::EditLayoutButtonClick);
    connect(okbutton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, &TSelectLayout::reject);
    connect(Helpbutton, &QPushButton::clicked, this, &TSelectLayout::HelpbuttonClick);
    connect(LayoutList, &QListWidget::currentRowChanged, this, &TSelectLayout::LayoutListClick);
    connect(LayoutList, &QListWidget::itemClicked, this, &TSelectLayout::LayoutListClick);
    LayoutFilter->setFocus();
    m_built = true;
}

bool TSelectLayout::eventFilter(QObject *watched, QEvent *event) {
    // While typing a search, the arrow and page keys move through the list, so a person can
    // type, step to the stock and press Enter without leaving the field.
    if (watched == LayoutFilter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QCoreApplication::sendEvent(LayoutList, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSelectLayout::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    if (!m_built)
        return;
    // Everything keeps its design place at the design size; beyond it the layout list takes the
    // extra height, both lists and the search the extra width, and what is below the list moves
    // down with its bottom edge.
    const int dx = std::max(0, width() - kClientWidth);
    const int dy = std::max(0, height() - kClientHeight);
    LayoutFilter->setGeometry(150, 5, 374 + dx, 22);
    LayoutList->setGeometry(14, 30, 510 + dx, 145 + dy);
    Label2->move(14, 178 + dy);
    StockOrigin->setGeometry(100, 178 + dy, 424 + dx, Label2->height());
    ListBox1->setGeometry(15, 199 + dy, 509 + dx, 96);
    ListBox1->setGridSize(
        QSize((ListBox1->width() - 2 * ListBox1->frameWidth()) / 2, ListBox1->fontMetrics().height() + 2));
    buttonPanel->setGeometry(0, height() - kButtonPanelHeight, width(), kButtonPanelHeight);
    Helpbutton->move(437 + dx, Helpbutton->y());
}

void TSelectLayout::done(int result) {
    // The size is kept for the next opening, however the dialog closes. A file that cannot be
    // written only costs the next opening its size.
    if (m_keepSize) {
        try {
            ProfileFile settings(IniFileName());
            if (settings.readInteger(kSizeSection, QStringLiteral("Width"), 0) != width() ||
                settings.readInteger(kSizeSection, QStringLiteral("Height"), 0) != height()) {
                settings.writeInteger(kSizeSection, QStringLiteral("Width"), width());
                settings.writeInteger(kSizeSection, QStringLiteral("Height"), height());
            }
        } catch (const ProfileWriteError &error) {
            qCInfo(lcFiles) << "Select Layout size not kept:" << error.message();
        }
    }
    QDialog::done(result);
}

void TSelectLayout::restoreSize() {
    m_keepSize = true;
    const ProfileFile settings(IniFileName());
    const int w = settings.readInteger(kSizeSection, QStringLiteral("Width"), 0);
    const int h = settings.readInteger(kSizeSection, QStringLiteral("Height"), 0);
    // Never below the design size, and never beyond the screen it opens on (a file from a
    // larger screen, or a hand-edited one).
    QSize limit(4096, 4096);
    if (const QScreen *screen = this->screen())
        limit = screen->availableSize();
    resize(std::clamp(w, kClientWidth, std::max(kClientWidth, limit.width())),
           std::clamp(h, kClientHeight, std::max(kClientHeight, limit.height())));
}

void TSelectLayout::reject() {
    done(mrCancel);
}

bool TSelectLayout::event(QEvent *event) {
    // Activation, and the first show for platforms that do not activate, rebuild the description.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        LayoutListClick();
    return QDialog::event(event);
}

void TSelectLayout::fillLayoutList() {
    if (!PagePanel)
        return;
    const QStringList names = PagePanel->ListLayoutNames();
    const QList<TLabelLayoutRecord> &catalogue = PagePanel->page().LayoutCatalogue();
    const QList<LabelStock> &stocks = PagePanel->stocks().stocks();
    // The stocks stand for the catalogue once loaded; before, every entry is the program's.
    const bool described = PagePanel->stocks().isLoaded() && stocks.size() == catalogue.size();
    LayoutList->setUpdatesEnabled(false);
    for (qsizetype i = 0; i < names.size(); ++i) {
        LabelStock stock;
        if (described)
            stock = stocks[i];
        else if (i < catalogue.size())
            stock.layout = catalogue[i];
        QString text = names[i];
        if (stock.source != StockSource::Program)
            text += QStringLiteral("   [%1]").arg(stockSourceName(stock.source));
        auto *item = new QListWidgetItem(text, LayoutList);
        if (i < catalogue.size())
            item->setData(kNameBytesRole, catalogue[i].Description);
        // The whole name, which the list cuts short when it is wider than the list.
        QString tip = names[i];
        if (!stock.aliases.isEmpty())
            tip += QStringLiteral("\nAlso sold as: ") + stock.aliases.join(QStringLiteral(", "));
        item->setToolTip(tip);
        m_search.append(described ? PagePanel->stocks().searchEntries()[i] : searchEntryFor(stock));
    }
    LayoutList->setUpdatesEnabled(true);
    if (!LayoutFilter->text().isEmpty())
        LayoutFilterChange();
}

int TSelectLayout::selectedIndex() const {
    const QListWidgetItem *item = LayoutList->currentItem();
    if (!item || !item->isSelected() || item->isHidden())
        return -1;
    return LayoutList->row(item);
}

void TSelectLayout::LayoutFilterChange() {
    const StockQuery query(LayoutFilter->text());
    const int count = LayoutList->count();
    int firstShown = -1;
    int best = -1;
    int bestRank = 0;
    LayoutList->setUpdatesEnabled(false);
    for (int row = 0; row < count; ++row) {
        const bool show = row >= m_search.size() || query.isEmpty() || query.matches(m_search[row]);
        if (LayoutList->isRowHidden(row) == show)
            LayoutList->setRowHidden(row, !show);
        if (show && firstShown < 0)
            firstShown = row;
        if (show && !query.isEmpty() && row < m_search.size()) {
            const int rank = query.rank(m_search[row]);
            if (best < 0 || rank < bestRank) {
                best = row;
                bestRank = rank;
            }
        }
    }
    LayoutList->setUpdatesEnabled(true);
    // A search selects its best match (the program's own entry, an exact product number), so
    // Enter takes it; otherwise the selection stays on a shown entry, so "Ok" always takes what
    // the person sees.
    const int current = LayoutList->currentRow();
    if (best >= 0) {
        LayoutList->setCurrentRow(best);
        LayoutList->scrollToItem(LayoutList->item(best));
    } else if (current < 0 || LayoutList->isRowHidden(current)) {
        if (firstShown >= 0) {
            LayoutList->setCurrentRow(firstShown);
        } else {
            LayoutList->clearSelection();
            LayoutList->setCurrentRow(-1);
        }
    }
    okbutton->setEnabled(firstShown >= 0);
    showMatchCount(query.isEmpty());
    LayoutListClick();
}

void TSelectLayout::showMatchCount(bool all) {
    if (all) {
        Label1->setText(QStringLiteral("Available Layouts"));
    } else {
        int shown = 0;
        for (int row = 0; row < LayoutList->count(); ++row)
            shown += LayoutList->isRowHidden(row) ? 0 : 1;
        // "11 of 5,742": grouped as the program's English texts are, whatever the desktop's
        // language.
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        Label1->setText(
            QStringLiteral("%1 of %2").arg(english.toString(shown), english.toString(LayoutList->count())));
    }
    Label1->adjustSize();
}

void TSelectLayout::selectIndex(int index) {
    LayoutList->clear();
    m_search.clear();
    fillLayoutList();
    if (index >= 0 && index < LayoutList->count() && LayoutList->isRowHidden(index))
        LayoutFilter->clear();  // the layout just saved is shown, whatever was searched
    LayoutList->setCurrentRow(index);
    LayoutListClick();
}

void TSelectLayout::editUserLayout(const TLabelLayoutRecord &start, int index) {
    if (!PagePanel)
        return;
    PagePanel->loadStocks();
    StockCatalogue &stocks = PagePanel->stocks();
    TEditLayout editor(this);
    editor.setWindowTitle(index < 0 ? QStringLiteral("New Layout") : QStringLiteral("Edit Layout"));
    editor.setLayout(start);
    editor.nameTaken = [&stocks, index](const QByteArray &name) { return stocks.nameTaken(name, index); };
    int saved = -1;
    editor.save = [&](const TLabelLayoutRecord &layout) -> QString {
        // The file is written first: when that fails the catalogue stays as the file is.
        QList<TLabelLayoutRecord> layouts = stocks.userLayouts();
        const QList<LabelStock> &all = stocks.stocks();
        if (index >= 0) {
            int userIndex = 0;
            for (int i = 0; i < index; ++i)
                userIndex += all[i].source == StockSource::User ? 1 : 0;
            layouts[userIndex] = layout;
        } else {
            layouts.append(layout);
        }
        try {
            saveUserLayouts(userLayoutFileName(), layouts);
        } catch (const FilerError &error) {
            return QStringLiteral("The layout could not be saved: %1").arg(error.message());
        }
        if (index >= 0) {
            stocks.replaceUserLayout(PagePanel->page(), index, layout);
            saved = index;
        } else {
            saved = stocks.addUserLayout(PagePanel->page(), layout);
        }
        return QString();
    };
    if (editor.exec() == QDialog::Accepted && saved >= 0)
        selectIndex(saved);
}

void TSelectLayout::NewLayoutButtonClick() {
    TLabelLayoutRecord start;
    const int index = selectedIndex();
    if (PagePanel && index >= 0 && index < PagePanel->page().LayoutCount())
        start = PagePanel->page().LayoutCatalogue()[index];
    else
        start = TLabelLayoutRecord{QByteArray(), 2625,  1000, 2750, 1000, 188,  500, 0,
                                   8500,         11000, 40,   60,   960,  2565, 3,   10};
    // A new name, so the layout can be saved as it stands once the person renames it.
    start.Description = TLabelLayoutRecord::encodeName(QStringLiteral("My ") + start.name());
    if (start.name() == QStringLiteral("My "))
        start.Description = "My layout";
    editUserLayout(start, -1);
}

void TSelectLayout::EditLayoutButtonClick() {
    const int index = selectedIndex();
    if (!PagePanel || index < 0 || index >= PagePanel->stocks().stocks().size() ||
        PagePanel->stocks().stocks()[index].source != StockSource::User)
        return;
    editUserLayout(PagePanel->stocks().stocks()[index].layout, index);
}

std::optional<QByteArray> TSelectLayout::selectedName() const {
    const QListWidgetItem *item = LayoutList->currentItem();
    if (!item || !item->isSelected())
        return std::nullopt;
    const QVariant bytes = item->data(kNameBytesRole);
    if (bytes.isValid())
        return bytes.toByteArray();
    return TLabelLayoutRecord::encodeName(item->text());
}

void TSelectLayout::LayoutListClick() {
    if (!PagePanel)
        return;
    const int index = selectedIndex();
    const QList<LabelStock> &stocks = PagePanel->stocks().stocks();
    const bool known = index >= 0 && index < stocks.size() && PagePanel->stocks().isLoaded() &&
                       stocks.size() == PagePanel->page().LayoutCount();
    EditLayoutButton->setEnabled(known && stocks[index].source == StockSource::User);
    if (known) {
        const LabelStock &stock = stocks[index];
        QString origin = stock.maker.isEmpty() ? QString() : QStringLiteral("Maker: %1   ").arg(stock.maker);
        origin += QStringLiteral("Source: %1").arg(stockSourceName(stock.source));
        StockOrigin->setText(origin);
        StockOrigin->setToolTip(stock.file);
    } else {
        StockOrigin->clear();
    }
    const std::optional<QByteArray> name = selectedName();
    if (!name)
        return;
    // A name that matches no layout leaves the description as it was.
    const std::optional<QStringList> lines = DescribeLayout(PagePanel->page(), *name);
    if (!lines)
        return;
    ListBox1->clear();
    ListBox1->addItems(*lines);
    // The description's columns are narrow: a long line (a stock's whole name) is cut with
    // "…" there, and shows whole in its tip.
    for (int i = 0; i < ListBox1->count(); ++i)
        ListBox1->item(i)->setToolTip(ListBox1->item(i)->text());
}

void TSelectLayout::HelpbuttonClick() {
    if (showHelpTopic)
        showHelpTopic(kHelpContext);
}

std::optional<QByteArray> chooseLayout(QWidget *parent, TQMKPagePanel &panel) {
    TSelectLayout dialog(parent);
    dialog.restoreSize();
    CenterForm(&dialog);
    dialog.PagePanel = &panel;
    // Other programs' stocks and the person's own are read now, the first time, never at start.
    panel.loadStocks();
    dialog.fillLayoutList();
    if (dialog.LayoutList->count() > 0)
        dialog.LayoutList->setCurrentRow(0);
    if (dialog.exec() != TSelectLayout::mrOk)
        return std::nullopt;
    return dialog.selectedName();
}
