/*
 * Builds the main window: a button bar, the formatting toolbar bound to the label editor, and a
 * scroll area holding the page panel with the editor laid over it, plus the menus and a status
 * line whose notices are spoken by screen readers. UpdateControlStates and syncEditorTools work
 * out every enabled and visible state from a few things: whether a page is shown, the file name,
 * PageModified, whether a printer is available and whether the editor is open. The event filter
 * finishes startup on the window's first paint, keeps the scroll content as large as the page, and
 * handles the application's keys. PageUp and PageDown become zoom steps, and Tab and Shift+Tab
 * move the editor between labels.
 */
#include "app/Main.h"

#include "app/AboutBox.h"
#include "app/HelpKey.h"
#include "app/Hints.h"
#include "app/Icons.h"
#include "app/StartPanel.h"
#include "platform/Contrast.h"
#include "platform/FontDialog.h"
#include "platform/Identity.h"
#include "platform/MRUFileList.h"
#include "platform/Services.h"
#include "platform/StartupWork.h"
#include "print/CurrentPrinter.h"
#include "print/PrinterAvailability.h"
#include "print/Printft.h"
#include "richtext/TWPToolBar.h"
#include "sheet/QMKpanel.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The maker's web page opened by Online > "Visit Our Internet Website".
const char *const kWebsite = "https://quillmark.example.org/";

// A flat 25×25 button with an 18×18 picture, whose hint serves both as tool tip and, trimmed, as
// accessible name; callers set its focus policy themselves.
QToolButton *speedButton(QWidget *parent, const QString &hint, const QIcon &icon) {
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    button->setFixedSize(25, 25);
    button->setToolTip(hint);
    // A picture says nothing to a screen reader: the hint is the button's name.
    button->setAccessibleName(QString(hint).trimmed());
    return button;
}

// Starts hidden; UpdateControlStates shows it once the page is modified. With NoFocus, clicking it
// leaves the keyboard focus in the label being edited.
QPushButton *boldButton(QWidget *parent, const QString &caption, const QString &hint, const QColor &color) {
    auto *button = new QPushButton(caption, parent);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    // The green and red are the buttons' meaning; they are darkened on a light button or
    // lightened on a dark one as far as it takes to be read.
    palette.setColor(QPalette::ButtonText, Contrast::readableOn(color, palette.color(QPalette::Button)));
    button->setPalette(palette);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}
}  // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TMainForm"));
    // Paired with finishStartupWhenPainted, which the event filter calls on the first paint of any
    // widget in this window.
    StartupWork::begin();
    // The hint style replaces the application's style: set before the controls exist, nothing
    // has to be polished twice.
    Hints::install();
    HelpKey::install();
    createControls();
    createMenus();
    // createEditor works on the WPRichText1 and QuillmarkPanel made by createControls, so it must
    // come after it.
    createEditor();
    // A size for the first run before the placement is known; the placement then centres and
    // maximizes the window, and later runs restore what the user left.
    resize(1000, 760);
    // Runs last, with every control, menu and editor command already in place.
    FormCreate();
}

void TMainForm::createControls() {
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Button bar, 27 pixels high.
    auto *buttonBar = new QWidget(central);
    buttonBar->setFixedHeight(27);
    auto *bar = new QHBoxLayout(buttonBar);
    bar->setContentsMargins(2, 1, 2, 1);
    bar->setSpacing(1);
    // The desktop's icons where its theme has them; our own pictures otherwise.
    ZoomPlusButton = speedButton(buttonBar, QStringLiteral("Zoom In"),
                                 QIcon::fromTheme(QStringLiteral("zoom-in"), Icons::zoomIn()));
    ZoomMinusButton = speedButton(buttonBar, QStringLiteral("Zoom Out"),
                                  QIcon::fromTheme(QStringLiteral("zoom-out"), Icons::zoomOut()));
    Printbutton = speedButton(buttonBar, QStringLiteral("Print the page"),
                              QIcon::fromTheme(QStringLiteral("document-print"), Icons::print()));
    ReplicateOnebutton =
        speedButton(buttonBar, QStringLiteral("Clone current label to next label"), Icons::copyToNext());
    ReplicateAllbutton =
        speedButton(buttonBar, QStringLiteral("Clone current label to all labels"), Icons::copyToAll());
    GetSymbolbutton =
        speedButton(buttonBar, QStringLiteral("Insert a Symbol into the selected label"), Icons::symbol());
    // None of the six tool buttons takes focus, so clicking one leaves the caret in the label
    // editor.
    for (QToolButton *button : {ZoomPlusButton, ZoomMinusButton, Printbutton, ReplicateOnebutton,
                                ReplicateAllbutton, GetSymbolbutton}) {
        button->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(button);
    }
    // The stretch pushes Save and Cancel to the right end of the bar.
    bar->addStretch(1);
    Savebutton = boldButton(buttonBar, QStringLiteral("&Save"), QStringLiteral("Save changes to the page"),
                            QColor(0, 128, 0));
    CancelButton = boldButton(buttonBar, QStringLiteral("&Cancel"), QStringLiteral("Cancel all changes"),
                              QColor(255, 0, 0));
    bar->addWidget(Savebutton);
    bar->addWidget(CancelButton);
    column->addWidget(buttonBar);

    connect(ZoomPlusButton, &QToolButton::clicked, this, &TMainForm::ZoomPlusButtonClick);
    connect(ZoomMinusButton, &QToolButton::clicked, this, &TMainForm::ZoomMinusButtonClick);
    // The Print button and the File menu's Print Page share one handler.
    connect(Printbutton, &QToolButton::clicked, this, &TMainForm::mnuPrintPageClick);
    connect(ReplicateOnebutton, &QToolButton::clicked, this, &TMainForm::ReplicateOnebuttonClick);
    connect(ReplicateAllbutton, &QToolButton::clicked, this, &TMainForm::ReplicateAllbuttonClick);
    connect(GetSymbolbutton, &QToolButton::clicked, this, &TMainForm::GetSymbolbuttonClick);
    connect(Savebutton, &QPushButton::clicked, this, &TMainForm::SavebuttonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TMainForm::CancelButtonClick);

    // The editor exists before the toolbar so the toolbar can be bound to it.
    WPRichText1 = new TWPRichText();
    WPRichText1->setAccessibleName(QStringLiteral("Label text"));
    WPToolBar1 = new TWPToolBar(WPRichText1, central);
    WPToolBar1->setFixedHeight(26);
    // Stays disabled until syncEditorTools finds an open editor.
    WPToolBar1->setEnabled(false);
    column->addWidget(WPToolBar1);

    // The page: a holder inside the scroll area carries the panel at (5, 5) and, laid over it,
    // the editor.
    ScrollBox2 = new QScrollArea(central);
    ScrollBox2->setAccessibleName(QStringLiteral("Page"));
    ScrollBox2->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the page up or down"));
    ScrollBox2->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the page left or right"));
    ScrollBox2->setBackgroundRole(QPalette::Button);
    ScrollBox2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PageHolder = new QWidget();
    PageHolder->setBackgroundRole(QPalette::Button);
    PageHolder->setAutoFillBackground(true);
    QuillmarkPanel = new TQMKPagePanel(PageHolder);
    QuillmarkPanel->move(5, 5);
    // The editor and the panel share PageHolder as parent, so placeEditor can turn the panel's
    // cell rectangle into editor geometry just by adding the panel's (5, 5) position.
    WPRichText1->setParent(PageHolder);
    ScrollBox2->setWidget(PageHolder);
    // Over the empty page area until a page is shown.
    Start = new StartPanel(ScrollBox2->viewport());
    Start->move(5, 5);
    connect(Start, &StartPanel::newClicked, this, &TMainForm::New1Click);
    connect(Start, &StartPanel::openClicked, this, &TMainForm::Open1Click);
    // The index of the clicked entry goes to RecentFiles, which opens that file as its own menu
    // item would.
    connect(Start, &StartPanel::recentClicked, this, [this](int index) { RecentFiles->clickItem(index); });
    column->addWidget(ScrollBox2, 1);
    setCentralWidget(central);

    // Short notices (a refused keystroke, and those of other commands) appear here.
    StatusText = new QLabel(this);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    StatusText->setAccessibleDescription(QStringLiteral("Status"));
    statusBar()->addWidget(StatusText, 1);
    statusBar()->setAccessibleName(QStringLiteral("Status bar"));
    // Notices raised through setStatusNotice end up in showStatus as well, so they reach the
    // status line and screen readers by the same path.
    setStatusNotice([this](const QString &text) { showStatus(text); });
}

void TMainForm::showStatus(const QString &text) {
    StatusText->setText(text);
    // The label's name is its text; the alert makes a screen reader speak it even though the
    // focus stays in the label being edited.
    StatusText->setAccessibleName(text);
    // NameChanged comes first, so the Alert that follows carries the new text.
    QAccessibleEvent changed(StatusText, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(StatusText, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void TMainForm::createMenus() {
    QMenuBar *menu = menuBar();
    FileMenu = menu->addMenu(QStringLiteral("&File"));
    New1 = FileMenu->addAction(QStringLiteral("&New "), this, &TMainForm::New1Click);
    Open1 = FileMenu->addAction(QStringLiteral("&Open"), this, &TMainForm::Open1Click);
    mnuChangeLayout =
        FileMenu->addAction(QStringLiteral("C&hange Layout"), this, &TMainForm::mnuChangeLayoutClick);
    mnuLayoutInfo = FileMenu->addAction(QStringLiteral("Layout &Info"), this, &TMainForm::mnuLayoutInfoClick);
    FileMenu->addSeparator();
    mnuSave = FileMenu->addAction(QStringLiteral("&Save "), this, &TMainForm::mnuSaveClick);
    mnuSaveAs = FileMenu->addAction(QStringLiteral("Save &As..."), this, &TMainForm::mnuSaveAsClick);
    FileMenu->addSeparator();
    mnuCancelChanges =
        FileMenu->addAction(QStringLiteral("&Cancel Changes"), this, &TMainForm::mnuCancelChangesClick);
    mnuClearAllCellContents = FileMenu->addAction(QStringLiteral("Cl&ear All Cell Contents"), this,
                                                  &TMainForm::mnuClearAllCellContentsClick);
    DefaultEditorFont1 = FileMenu->addAction(QStringLiteral("&Default Editor Font"), this,
                                             &TMainForm::DefaultEditorFont1Click);
    mnuFillFromAddressList = FileMenu->addAction(QStringLiteral("Fill from Address &List..."), this,
                                                 &TMainForm::mnuFillFromAddressListClick);
    FileMenu->addSeparator();
    mnuPrintPage = FileMenu->addAction(QStringLiteral("P&rint Page"), this, &TMainForm::mnuPrintPageClick);
    mnuExportPdf =
        FileMenu->addAction(QStringLiteral("Expor&t as PDF..."), this, &TMainForm::mnuExportPdfClick);
    mnuPrintSetup = FileMenu->addAction(QStringLiteral("Print Set&up"), this, &TMainForm::mnuPrintSetupClick);
    mnuPrinterFindtuning = FileMenu->addAction(QStringLiteral("Printer &Fine Tuning"), this,
                                               &TMainForm::mnuPrinterFindtuningClick);
    mnuPrintAlignmentSheet = FileMenu->addAction(QStringLiteral("Print Ali&gnment Sheet..."), this,
                                                 &TMainForm::mnuPrintAlignmentSheetClick);
    FileMenu->addSeparator();
    Exit1 = FileMenu->addAction(QStringLiteral("E&xit"), this, &TMainForm::Exit1Click);

    // The standard keys. Ctrl+S does what the Save button does, so a page never saved is saved
    // under a name chosen then; the menu item itself needs a name.
    New1->setShortcut(QKeySequence::New);
    Open1->setShortcut(QKeySequence::Open);
    mnuSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    mnuPrintPage->setShortcut(QKeySequence::Print);
    Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // A separate action because mnuSave is disabled until the page has a name; it does nothing
    // while no page is shown.
    auto *saveKey = new QAction(this);
    saveKey->setShortcut(QKeySequence::Save);
    connect(saveKey, &QAction::triggered, this, [this] {
        if (!QuillmarkPanel->isHidden())
            SavebuttonClick();
    });
    addAction(saveKey);

    createEditMenu();

    HelpMenu = menu->addMenu(QStringLiteral("&Help"));
    Contents1 = HelpMenu->addAction(QStringLiteral("&Contents"), this, &TMainForm::Contents1Click);
    SearchforHelpOn1 = HelpMenu->addAction(QStringLiteral("Search for &Help On..."), this,
                                           &TMainForm::SearchforHelpOn1Click);
    HelponHelp1 = HelpMenu->addAction(QStringLiteral("Help &on Help"), this, &TMainForm::HelponHelp1Click);
    mnushowHint = HelpMenu->addAction(QStringLiteral("&Show Hints"));
    mnushowHint->setCheckable(true);
    mnushowHint->setChecked(true);
    // The handler decides the new state itself, from the check mark as it was before the click.
    connect(mnushowHint, &QAction::triggered, this, [this] {
        // By the time triggered fires, Qt has already flipped the check. For example, a checked
        // item is clicked and becomes unchecked; this line checks it again, and mnushowHintClick
        // then sets ShowHints to false and unchecks it.
        mnushowHint->setChecked(!mnushowHint->isChecked());
        mnushowHintClick();
    });
    HelpMenu->addSeparator();
    About1 = HelpMenu->addAction(QStringLiteral("&About"), this, &TMainForm::About1Click);

    // Menu pictures only where the desktop's icon theme has them.
    const std::pair<QAction *, const char *> menuIcons[] = {{New1, "document-new"},
                                                            {Open1, "document-open"},
                                                            {mnuSave, "document-save"},
                                                            {mnuSaveAs, "document-save-as"},
                                                            {mnuCancelChanges, "document-revert"},
                                                            {mnuPrintPage, "document-print"},
                                                            {mnuPrintSetup, "document-page-setup"},
                                                            {Exit1, "application-exit"},
                                                            {Contents1, "help-contents"},
                                                            {About1, "help-about"}};
    // fromTheme without a fallback gives a null icon where the theme lacks the name, so such items
    // show no picture.
    for (const auto &[action, name] : menuIcons)
        action->setIcon(QIcon::fromTheme(QString::fromLatin1(name)));

    OnlineMenu = menu->addMenu(QStringLiteral("O&nline"));
    VisitOurInternetWebsite1 = OnlineMenu->addAction(QStringLiteral("&Visit Our Internet Website"), this,
                                                     &TMainForm::VisitOurInternetWebsite1Click);
    // The Online menu and its command are created, but the menu stays hidden.
    OnlineMenu->menuAction()->setVisible(false);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event) {
    // m_windowPainted makes this fire once, on the first paint of any widget whose window is this
    // one.
    if (!m_windowPainted && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        m_windowPainted = true;
        finishStartupWhenPainted();
    }
    // The panel's geometry and visibility changes drive the scroll content's size. For example, a
    // panel at (5, 5) sized 800×600 gives a holder of 810×610: a 5-pixel margin on every side.
    if (watched == QuillmarkPanel &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
         event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        // The scroll area's content is as large as the page it shows; without a page there is
        // nothing to scroll to.
        if (QuillmarkPanel->isHidden())
            PageHolder->resize(0, 0);
        else
            PageHolder->resize(QuillmarkPanel->x() + QuillmarkPanel->width() + 5,
                               QuillmarkPanel->y() + QuillmarkPanel->height() + 5);
        Start->setVisible(QuillmarkPanel->isHidden());
    }
    // Runs after the layout work above, so a key press never skips it; true means the key is used
    // up.
    if (KeyboardMessageHandler(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// Returns early on an unchanged value, so UpdateControlStates runs only when the modified state
// really changes.
void TMainForm::SetPageModified(bool value) {
    if (value == PageModified)
        return;
    PageModified = value;
    UpdateControlStates();
}

void TMainForm::UpdateControlStates() {
    // A page counts as shown only if the panel is neither hidden itself nor under a hidden parent
    // inside PageHolder.
    const bool page = QuillmarkPanel->isVisibleTo(PageHolder) && !QuillmarkPanel->isHidden();
    const bool named = !CurrentFileName.isEmpty();
    mnuSave->setEnabled(named);
    syncEditorTools();
    for (QAction *action : {mnuSaveAs, mnuLayoutInfo, mnuPrintSetup, mnuExportPdf, mnuChangeLayout,
                            mnuClearAllCellContents, mnuFillFromAddressList})
        action->setEnabled(page);
    ZoomPlusButton->setEnabled(page);
    ZoomMinusButton->setEnabled(page);
    mnuPrintPage->setEnabled(page && PrinterAvailable);
    Printbutton->setEnabled(page && PrinterAvailable);
    // Without a printer the print commands say why, and where the labels can still go.
    const QString noPrinter = PrinterAvailable ? QString()
                                               : QStringLiteral(
                                                     "No printer is installed or chosen as the default. "
                                                     "Install a printer, or use Export as PDF.");
    for (QAction *action : {mnuPrintPage, mnuPrintSetup}) {
        // With a printer, the tip is the item's text without its mnemonic, so "P&rint Page" gives
        // "Print Page". Without one, the tip is the explanation, and the status tip always carries
        // it too (empty when a printer exists).
        action->setToolTip(PrinterAvailable ? action->text().remove(QLatin1Char('&')) : noPrinter);
        action->setStatusTip(noPrinter);
    }
    // File menu tool tips are only shown when there is no printer, so the explanation appears on
    // hover.
    FileMenu->setToolTipsVisible(!PrinterAvailable);
    Printbutton->setToolTip(PrinterAvailable ? QStringLiteral("Print the page") : noPrinter);
    mnuPrintAlignmentSheet->setEnabled(page && PrinterAvailable);
    // Cancel Changes and the Cancel button both need a file name as well; Save, by contrast,
    // appears for any modified page.
    mnuCancelChanges->setEnabled(page && named);
    Savebutton->setVisible(PageModified);
    CancelButton->setVisible(PageModified && named);
    Start->setVisible(!page);
    // The recent list is refreshed only while the start panel is showing. RecentFiles is checked
    // because it may not exist yet.
    if (!page && RecentFiles)
        Start->setRecentFiles(RecentFiles->Items());
}

void TMainForm::syncEditorTools() {
    // The formatting toolbar and every command that acts on the label under edit follow the
    // editor's open state here and nowhere else, so no path that closes the editor can leave one
    // of them acting on a label that is no longer being edited.
    const bool page = !QuillmarkPanel->isHidden();
    // Needs the editor widget actually shown, not just EditorOpen set.
    const bool on = page && EditorOpen && !WPRichText1->isHidden();
    WPToolBar1->setEnabled(on);
    for (QToolButton *button : {ReplicateOnebutton, ReplicateAllbutton, GetSymbolbutton})
        button->setEnabled(on);
    for (QAction *action :
         {Clear1, CopyContentstoNextLabel1, CopyContentstoAllLabels1, mnuCut, mnuCopy, mnuPaste, mnuSelectAll,
          mnuCopyToNext, mnuCopyToAll, mnuInsertSymbol, mnuEditInsertPicture, mnuEditInsertCode})
        action->setEnabled(on);
}

void TMainForm::UpdateCaption() {
    // For a file named labels.qmk at 80%, the title is the application name, three spaces,
    // "[labels.qmk]", four spaces and "[80%]"; with no file name, the bracketed name is left out.
    QString caption = GlobalApplicationName + QLatin1Char(' ');
    if (!CurrentFileName.isEmpty())
        caption += QStringLiteral("  [") + QFileInfo(CurrentFileName).fileName() + QLatin1Char(']');
    caption +=
        QStringLiteral("    [") + QString::number(QuillmarkPanel->Magnification()) + QStringLiteral("%]");
    setWindowTitle(caption);
}

void TMainForm::reopenEditorOnSelectedLabel() {
    // Does nothing when no page is shown or SelectedLabel is outside 1..LabelsPerPage, for example
    // after a layout with fewer labels.
    if (!QuillmarkPanel->isHidden() && SelectedLabel >= 1 && SelectedLabel <= QuillmarkPanel->LabelsPerPage())
        QuillmarkPanel->ActivateLabel(SelectedLabel);
}

// The caret is a (label number, caret position) pair. It is put back only if the reopened editor
// is on that same label.
void TMainForm::reopenEditorKeepingCaret(const std::optional<std::pair<int, int>> &caret) {
    reopenEditorOnSelectedLabel();
    // A zoom only shows the label larger or smaller: typing goes on where it was.
    if (caret && EditorOpen && SelectedLabel == caret->first) {
        WPRichText1->setCaretPosition(caret->second);
        SavedCaretPosition = WPRichText1->CaretPosition();
    }
}

// Zooms in 10 points at a time up to 100%, and does nothing at 100. The editor is closed first,
// which stores its text and hides it, and reopened afterwards, because opening lays it out at the
// panel's current magnification and cell rectangle. For example, 90 becomes 100.
void TMainForm::ZoomPlusButtonClick() {
    const int magnification = QuillmarkPanel->Magnification();
    if (magnification == 100)
        return;
    const std::optional<std::pair<int, int>> caret =
        EditorOpen ? std::optional(std::pair(SelectedLabel, WPRichText1->CaretPosition())) : std::nullopt;
    CloseLabelEditor();
    QApplication::processEvents();
    // Read again: a zoom key still queued may have run a step inside the processing above.
    if (QuillmarkPanel->Magnification() < 100)
        QuillmarkPanel->setMagnification(QuillmarkPanel->Magnification() + 10);
    UpdateCaption();
    QApplication::processEvents();
    reopenEditorKeepingCaret(caret);
}

// Mirrors ZoomPlusButtonClick, going down to 60%: at 60 it does nothing, otherwise, for example,
// 70 becomes 60. Here the caption is updated after the editor reopens.
void TMainForm::ZoomMinusButtonClick() {
    const int magnification = QuillmarkPanel->Magnification();
    if (magnification == 60)
        return;
    const std::optional<std::pair<int, int>> caret =
        EditorOpen ? std::optional(std::pair(SelectedLabel, WPRichText1->CaretPosition())) : std::nullopt;
    CloseLabelEditor();
    QApplication::processEvents();
    if (QuillmarkPanel->Magnification() > 60)
        QuillmarkPanel->setMagnification(QuillmarkPanel->Magnification() - 10);
    QApplication::processEvents();
    reopenEditorKeepingCaret(caret);
    UpdateCaption();
}

// Only key presses while this window is active are handled, so dialogs keep their own PageUp,
// PageDown and Tab. PageDown zooms in and PageUp zooms out.
bool TMainForm::KeyboardMessageHandler(QObject *watched, QEvent *event) {
    Q_UNUSED(watched);
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (QApplication::activeWindow() != this)
        return false;
    switch (key->key()) {
        case Qt::Key_PageDown:
            ZoomPlusButtonClick();
            return true;
        case Qt::Key_PageUp:
            ZoomMinusButtonClick();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            QWidget *focus = QApplication::focusWidget();
            // Tab is taken over only while the editor is shown and holds the focus, itself or
            // through a child. Elsewhere, Tab moves the focus between controls as usual.
            if (WPRichText1->isHidden() || (focus != WPRichText1 && !WPRichText1->isAncestorOf(focus)))
                return false;
            // Shift+Tab usually arrives as Backtab, but the Shift modifier is checked too, so
            // either form moves back a label.
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            if (back)
                QuillmarkPanel->ActivatePreviousLabel(SelectedLabel);
            else
                QuillmarkPanel->ActivateNextLabel(SelectedLabel);
            // The key is used up, so the editor never inserts a tab character.
            return true;
        }
        default:
            return false;
    }
}

// Derives the new state from the check as it was before the click (the triggered lambda has
// restored it). The hint setting takes effect at once; a failure to save it is only reported.
void TMainForm::mnushowHintClick() {
    ShowHints = !mnushowHint->isChecked();
    mnushowHint->setChecked(ShowHints);
    Hints::setEnabled(ShowHints);
    try {
        SavePreferences();
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void TMainForm::About1Click() {
    TSplashform box(this);
    CenterForm(&box);
    // The splash form doubles as the About box, with its OK button shown.
    box.OkButton->setVisible(true);
    box.exec();
}

void TMainForm::reportError(const std::exception &error) {
    ShowMessageBox(QString::fromUtf8(error.what()), GlobalApplicationName, MB_OK | MB_ICONERROR);
}

void TMainForm::Contents1Click() {
    ShowHelpContents();
}
void TMainForm::SearchforHelpOn1Click() {
    ShowHelpSearch();
}
void TMainForm::HelponHelp1Click() {
    ShowHelpOnHelp();
}

void TMainForm::VisitOurInternetWebsite1Click() {
    const QString address = QString::fromLatin1(kWebsite);
    // If no browser can be opened, the address is shown so it can be typed in by hand.
    if (!userInteraction().openUrl(QUrl(address)))
        ShowInformation(QStringLiteral("No web browser could be opened. Our website is at\n\n") + address);
}

void TMainForm::mnuPrinterFindtuningClick() {
    TPrintFineTune dialog(this, CurrentPrinter().printerName());
    // The dialog is told the current layout's label grid (across × down) when there is a panel.
    if (const TQMKPagePanel *panel = QuillmarkPanel)
        dialog.setLabelGrid(panel->page().CurrentLayout().NumberAcross,
                            panel->page().CurrentLayout().NumberDown);
    CenterForm(&dialog);
    if (dialog.exec() != TPrintFineTune::mrOk)
        return;
    // The new offsets stay in effect for this run even when the file refuses them.
    try {
        SavePreferences();
    } catch (const std::exception &error) {
        reportError(error);
    }
}

void TMainForm::Exit1Click() {
    // close() sends a close event, so this takes the same path as closing the window from its
    // title bar.
    close();
}
