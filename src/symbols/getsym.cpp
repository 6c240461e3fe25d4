#include "symbols/getsym.h"

#include "platform/Identity.h"
#include "platform/RptSpeedButton.h"
#include "platform/Services.h"
#include "platform/SymbolFonts.h"
#include "richtext/TWPRichText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRawFont>
#include <QToolButton>

namespace {

constexpr int kClientWidthPx = 491;
constexpr int kClientHeightPx = 284;
constexpr int kTopPanelHeightPx = 37;
constexpr int kBottomPanelHeightPx = 43;
constexpr int kBorderPx = 5;
constexpr int kEntries = TGetSymbol::kLastCode - TGetSymbol::kFirstCode + 1;

// The speed buttons' pictures: a letter A, smaller or larger, with a minus, a plus or an
// equals sign beside it.
QIcon sizeIcon(qreal letterSize, int sign) {
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qRound(letterSize));
    font.setBold(true);
    QPainterPath letter;
    letter.addText(QPointF(1, 15), font, QStringLiteral("A"));
    p.fillPath(letter, QColor(0, 0, 128));
    p.setPen(QPen(QColor(128, 0, 0), 1.6));
    const qreal x = 12, y = 5;
    if (sign != 0)
        p.drawLine(QPointF(x, y), QPointF(x + 5, y));
    if (sign > 0)
        p.drawLine(QPointF(x + 2.5, y - 2.5), QPointF(x + 2.5, y + 2.5));
    if (sign == 0) {
        p.drawLine(QPointF(x, y - 1.5), QPointF(x + 5, y - 1.5));
        p.drawLine(QPointF(x, y + 1.5), QPointF(x + 5, y + 1.5));
    }
    return QIcon(pixmap);
}

// The dialog's own icon: a grid of cells with one picture-like cell marked.
QIcon pickerIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(80, 80, 80));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            p.setBrush(row == 1 && col == 1 ? QColor(255, 215, 0) : QColor(Qt::white));
            p.drawRect(1 + col * 5, 1 + row * 5, 4, 4);
        }
    return QIcon(pixmap);
}

// Ok and Cancel: framed like every other button (flat text read as a caption, not as something
// to press), yet still outside the keyboard's reach so Enter and Esc keep their meanings here.
QToolButton *bottomButton(QWidget *parent, const QString &caption, const QString &hint, int left) {
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::NoFocus);  // so Enter never confirms and Esc never cancels
    button->setGeometry(left, 3, 78, 33);
    return button;
}

}  // namespace

TGetSymbol::TGetSymbol(QWidget *parent) : TGetSymbol(symbolFontFamilies(), parent) {}

TGetSymbol::TGetSymbol(const QStringList &symbolFonts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Symbol Selector"));
    setWindowIcon(pickerIcon());
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(kClientWidthPx, kClientHeightPx);
    showHelpTopic = [](int context) { ShowHelpTopic(context); };
    createControls();
    buildFontList(symbolFonts);
}

TGetSymbol::~TGetSymbol() = default;

void TGetSymbol::createControls() {
    auto *topPanel = new QWidget(this);
    topPanel->setGeometry(0, 0, kClientWidthPx, kTopPanelHeightPx);

    Label1 = new QLabel(QStringLiteral("&Font"), topPanel);
    Label1->move(5, 7 + 3);
    Label1->adjustSize();

    SymbolSets = new QComboBox(topPanel);
    SymbolSets->setObjectName(QStringLiteral("SymbolSets"));
    SymbolSets->setEditable(false);
    SymbolSets->setGeometry(33, 7, 204, SymbolSets->sizeHint().height());
    SymbolSets->setToolTip(QStringLiteral("Select a symbol font set"));
    Label1->setBuddy(SymbolSets);

    RptSpeedButton1 = new TRptSpeedButton(topPanel);
    RptSpeedButton1->setObjectName(QStringLiteral("RptSpeedButton1"));
    RptSpeedButton1->setFocusPolicy(Qt::NoFocus);  // so Enter never confirms and Esc never cancels
    RptSpeedButton1->setGeometry(254, 6, 25, 25);
    RptSpeedButton1->setIcon(sizeIcon(9, -1));
    RptSpeedButton1->setToolTip(QStringLiteral("Make the display font smaller"));
    RptSpeedButton1->setAccessibleName(QStringLiteral("Smaller"));

    RptSpeedButton2 = new TRptSpeedButton(topPanel);
    RptSpeedButton2->setObjectName(QStringLiteral("RptSpeedButton2"));
    RptSpeedButton2->setFocusPolicy(Qt::NoFocus);  // so Enter never confirms and Esc never cancels
    RptSpeedButton2->setGeometry(286, 6, 25, 25);
    RptSpeedButton2->setIcon(sizeIcon(15, 1));
    RptSpeedButton2->setToolTip(QStringLiteral("Make the display font larger"));
    RptSpeedButton2->setAccessibleName(QStringLiteral("Larger"));

    PSpeedButton1 = new TPSpeedButton(topPanel);
    PSpeedButton1->setObjectName(QStringLiteral("PSpeedButton1"));
    PSpeedButton1->setGeometry(318, 6, 25, 25);
    PSpeedButton1->setIcon(sizeIcon(12, 0));
    PSpeedButton1->setToolTip(QStringLiteral("Set the display font to its default size"));
    PSpeedButton1->setAccessibleName(QStringLiteral("Default size"));

    Keystroke = new QLabel(QStringLiteral("Keystroke"), topPanel);
    Keystroke->setObjectName(QStringLiteral("Keystroke"));
    Keystroke->setTextFormat(Qt::PlainText);  // "Keystroke: <" shows the key, not markup
    Keystroke->setGeometry(354, 6, kClientWidthPx - 354 - kBorderPx, 25);
    Keystroke->setToolTip(QStringLiteral("This is the keystroke for the current character"));

    // Composes the symbol that "Ok" copies; never shown.
    WPRichText1 = new TWPRichText(this);
    WPRichText1->setObjectName(QStringLiteral("WPRichText1"));
    WPRichText1->hide();
    WPRichText1->setReadOnly(true);
    WPRichText1->setFocusPolicy(Qt::NoFocus);

    SymbolList = new QListWidget(this);
    SymbolList->setAccessibleName(QStringLiteral("Symbols"));
    SymbolList->setObjectName(QStringLiteral("SymbolList"));
    SymbolList->setGeometry(kBorderPx, kTopPanelHeightPx + kBorderPx, kClientWidthPx - 2 * kBorderPx,
                            kClientHeightPx - kTopPanelHeightPx - kBottomPanelHeightPx - 2 * kBorderPx);
    SymbolList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Columns of a list box: entries run down the first column, then on in the next, and the
    // list scrolls sideways.
    SymbolList->setFlow(QListView::TopToBottom);
    SymbolList->setWrapping(true);
    SymbolList->setResizeMode(QListView::Adjust);
    SymbolList->setUniformItemSizes(true);
    SymbolList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SymbolList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        auto *item = new QListWidgetItem(SymbolList);
        item->setTextAlignment(Qt::AlignCenter);
        item->setData(Qt::AccessibleTextRole, keystrokeText(code));
    }
    QFont listFont(QStringLiteral("Wingdings"));
    listFont.setPointSize(kInitialSizePt);
    listFont.setStyleStrategy(QFont::NoFontMerging);
    SymbolList->setFont(listFont);

    auto *bottomPanel = new QWidget(this);
    bottomPanel->setGeometry(0, kClientHeightPx - kBottomPanelHeightPx, kClientWidthPx, kBottomPanelHeightPx);
    CopyCharButton = bottomButton(bottomPanel, QStringLiteral("Ok"),
                                  QStringLiteral("Copy the selected symbol to the label"), 10);
    CopyCharButton->setObjectName(QStringLiteral("CopyCharButton"));
    OKButton = bottomButton(bottomPanel, QStringLiteral("Cancel"), QString(), 95);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    Helpbutton = new QPushButton(QStringLiteral("&Help"), bottomPanel);
    Helpbutton->setObjectName(QStringLiteral("Helpbutton"));
    Helpbutton->setGeometry(412, 3, 74, 33);
    // Not the dialog's default button: Enter anywhere else must not open the help.
    Helpbutton->setAutoDefault(false);

    connect(SymbolSets, &QComboBox::currentIndexChanged, this, &TGetSymbol::SymbolSetsChange);
    connect(SymbolList, &QListWidget::currentRowChanged, this, &TGetSymbol::SymbolListClick);
    connect(SymbolList, &QListWidget::itemClicked, this, &TGetSymbol::SymbolListClick);
    connect(SymbolList, &QListWidget::itemDoubleClicked, this, &TGetSymbol::SymbolListDblClick);
    connect(RptSpeedButton1, &QToolButton::clicked, this, &TGetSymbol::RptSpeedButton1Click);
    connect(RptSpeedButton2, &QToolButton::clicked, this, &TGetSymbol::RptSpeedButton2Click);
    connect(PSpeedButton1, &QToolButton::clicked, this, &TGetSymbol::PSpeedButton1Click);
    connect(CopyCharButton, &QToolButton::clicked, this, &TGetSymbol::CopyCharButtonClick);
    connect(OKButton, &QToolButton::clicked, this, &TGetSymbol::OKButtonClick);
    connect(Helpbutton, &QPushButton::clicked, this, &TGetSymbol::HelpbuttonClick);
}

void TGetSymbol::buildFontList(const QStringList &symbolFonts) {
    const QSignalBlocker quiet(SymbolSets);
    SymbolSets->clear();
    QStringList sorted = symbolFonts;
    sorted.sort(Qt::CaseInsensitive);
    sorted.removeDuplicates();
    SymbolSets->addItems(sorted);
    if (SymbolSets->count() == 0)
        return;
    // The first time, the font with the most pictures: the first in the alphabet may be one
    // with a handful of window-frame pictures and nothing else.
    int best = 0;
    int bestCount = -1;
    for (int i = 0; i < sorted.size(); ++i) {
        QFont font(sorted[i]);
        font.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid() || raw.familyName().compare(sorted[i], Qt::CaseInsensitive) != 0)
            continue;
        int count = 0;
        for (int code = kFirstCode; code <= kLastCode; ++code)
            count += raw.supportsCharacter(QChar(char16_t(code)));
        if (count > bestCount) {
            best = i;
            bestCount = count;
        }
    }
    SymbolSets->setCurrentIndex(best);
    QFont listFont = SymbolList->font();
    listFont.setFamilies(QStringList{SymbolSets->currentText()});
    SymbolList->setFont(listFont);
    fillGrid();
    applyColumns(kInitialColumns);
    const QSignalBlocker quietList(SymbolList);
    SymbolList->setCurrentRow(0);
}

bool TGetSymbol::selectFont(const QString &family) {
    const int index = SymbolSets->findText(family, Qt::MatchFixedString);
    if (index < 0)
        return false;
    SymbolSets->setCurrentIndex(index);
    return true;
}

bool TGetSymbol::hasSymbolFonts() const {
    return SymbolSets->count() > 0;
}

int TGetSymbol::exec() {
    if (!hasSymbolFonts()) {
        // Said at every use: the font list is built once, so nothing has changed since.
        ShowMessageBox(QStringLiteral("No Symbol fonts installed"), GlobalApplicationName, MB_OK);
        setResult(mrCancel);
        return mrCancel;
    }
    return QDialog::exec();
}

int TGetSymbol::displaySizePt() const {
    return SymbolList->font().pointSize();
}

int TGetSymbol::columns() const {
    return m_columns;
}

int TGetSymbol::selectedCode() const {
    return qMax(0, SymbolList->currentRow()) + kFirstCode;
}

QString TGetSymbol::symbolFontName() const {
    return SymbolList->font().families().value(0);
}

bool TGetSymbol::hasGlyph(int code) const {
    return m_glyphs.value(code - kFirstCode, false);
}

QString TGetSymbol::keystrokeText(int code) {
    if (code == 32)
        return QStringLiteral("Keystroke: Spacebar");
    if (code >= 33 && code <= 126)
        return QStringLiteral("Keystroke: ") + QChar(char16_t(code));
    // No key types it: its Unicode code point, which desktop input methods accept (Ctrl+Shift+U
    // and the hex digits). A symbol font keeps its pictures in the private area at U+F000 +
    // code, where its Symbol character map puts them.
    return QStringLiteral("Keystroke: U+") + QString::number(0xF000 + code, 16).toUpper();
}

int TGetSymbol::columnsForSize(int sizePt) {
    if (sizePt <= 10)
        return 14;
    if (sizePt <= 20)
        return 10;
    if (sizePt <= 30)
        return 8;
    if (sizePt <= 40)
        return 6;
    if (sizePt <= 50)
        return 4;
    if (sizePt <= 60)
        return 3;
    return 2;
}

void TGetSymbol::fillGrid() {
    // Only the chosen font draws: a code it lacks stays an empty cell rather than showing a
    // letter of some other font.
    const QRawFont raw = QRawFont::fromFont(SymbolList->font());
    const bool loaded = raw.isValid() && raw.familyName().compare(symbolFontName(), Qt::CaseInsensitive) == 0;
    m_glyphs.resize(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        const QChar c(char16_t(i + kFirstCode));
        m_glyphs[i] = loaded && raw.supportsCharacter(c);
        QListWidgetItem *item = SymbolList->item(i);
        item->setText(m_glyphs[i] ? QString(c) : QString());
        // A cell without a picture would insert an empty box: it cannot be chosen. The space
        // stays choosable in every font, as the entry selected first.
        item->setFlags(m_glyphs[i] || i == 0 ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags);
    }
    if (!(SymbolList->item(qMax(0, SymbolList->currentRow()))->flags() & Qt::ItemIsEnabled))
        SymbolList->setCurrentRow(0);
}

void TGetSymbol::applyColumns(int columns) {
    m_columns = columns;
    const int heightPx = QFontMetrics(SymbolList->font()).height() + 2;
    const int widthPx = qMax(1, SymbolList->viewport()->width() / m_columns);
    SymbolList->setGridSize(QSize(widthPx, heightPx));
    for (int i = 0; i < SymbolList->count(); ++i)
        SymbolList->item(i)->setSizeHint(QSize(widthPx, heightPx));
    SymbolList->scrollToItem(SymbolList->currentItem());
}

void TGetSymbol::setColumns() {
    applyColumns(columnsForSize(displaySizePt()));
}

void TGetSymbol::setDisplaySizePt(int sizePt) {
    QFont listFont = SymbolList->font();
    listFont.setPointSize(sizePt);
    SymbolList->setFont(listFont);
}

void TGetSymbol::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The first showing puts the keys in the grid; later ones keep the control the user left.
    if (!m_shownBefore)
        SymbolList->setFocus(Qt::OtherFocusReason);
    m_shownBefore = true;
    FormActivate();
}

void TGetSymbol::FormActivate() {
    // The viewport has its final width once shown; the grid keeps its column count.
    applyColumns(m_columns);
    composeSymbol();
}

void TGetSymbol::SymbolSetsChange() {
    QFont listFont = SymbolList->font();
    listFont.setFamilies(QStringList{SymbolSets->currentText()});
    SymbolList->setFont(listFont);
    fillGrid();
    applyColumns(m_columns);
    composeSymbol();
}

void TGetSymbol::SymbolListClick() {
    composeSymbol();
}

void TGetSymbol::SymbolListDblClick() {
    CopyCharButtonClick();
}

void TGetSymbol::RptSpeedButton1Click() {
    if (displaySizePt() <= kMinimumSizePt)
        return;
    setDisplaySizePt(displaySizePt() - 1);
    setColumns();
    composeSymbol();
}

void TGetSymbol::RptSpeedButton2Click() {
    if (displaySizePt() >= kMaximumSizePt)
        return;
    setDisplaySizePt(displaySizePt() + 1);
    setColumns();
    composeSymbol();
}

void TGetSymbol::PSpeedButton1Click() {
    setDisplaySizePt(kDefaultSizePt);
    setColumns();
    composeSymbol();
}

void TGetSymbol::composeSymbol() {
    if (!hasSymbolFonts())
        return;
    WPRichText1->setReadOnly(false);
    WPRichText1->Clear();
    // The editor's plain style, with the symbol font, the default colours and the display size.
    TextAttributes attributes = WPRichText1->CurrentAttributes();
    attributes.fontNumber = WPRichText1->FontNumber(symbolFontName());
    attributes.colorNumber = 0;
    attributes.size = displaySizePt();
    WPRichText1->setCurrentAttributes(attributes);
    const int code = selectedCode();
    Keystroke->setText(keystrokeText(code));
    WPRichText1->InsertText(QString(QChar(char16_t(code))));
    WPRichText1->update();
    WPRichText1->setReadOnly(true);
}

void TGetSymbol::CopyCharButtonClick() {
    // What is copied is what the picker shows now.
    composeSymbol();
    WPRichText1->SelectAll();
    const bool copied = WPRichText1->CopyToClipboard();
    WPRichText1->setCaretPosition(0);
    WPRichText1->update();
    if (!copied) {
        // Nothing is inserted from a clipboard that did not take the symbol; the picker stays
        // open so the user can try again or cancel.
        ShowMessageBox(
            QStringLiteral("The symbol could not be copied to the clipboard, which another program may be "
                           "holding. Nothing was inserted."),
            GlobalApplicationName, MB_OK | MB_ICONWARNING);
        return;
    }
    m_copiedSymbol = WPRichText1->RtfText();
    done(mrOk);
}

void TGetSymbol::OKButtonClick() {
    done(mrCancel);
}

void TGetSymbol::reject() {
    done(mrCancel);
}

void TGetSymbol::HelpbuttonClick() {
    if (showHelpTopic)
        showHelpTopic(kHelpContext);
}

void TGetSymbol::keyPressEvent(QKeyEvent *event) {
    // The dialog has neither a default nor a cancel button: Esc and Enter do nothing, except
    // that Enter presses the focused Help button as it would any focused button.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (focusWidget() == Helpbutton)
                Helpbutton->click();
            event->accept();
            return;
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}
