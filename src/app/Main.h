#pragma once
// The program's one window: menu, button bar, formatting toolbar and the page in a scroll area,
// with the single label editor laid over the label being edited. The class spans several files:
// Main.cpp (the window, states, caption, zoom, keys, help), LabelEditing.cpp (the editor over
// the labels), DocumentCommands.cpp (the File menu), Startup.cpp (creation, first activation,
// shutdown).

#include "richtext/RichText.h"
#include "richtext/TWPRichText.h"

#include <QColor>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QLabel;
class QMenu;
class QUndoStack;
class QScrollArea;
class QToolButton;
class QPushButton;
class QToolBar;
class TQMKPagePanel;
class TWPRtfStorage;
class TWPToolBar;
class TMRUFileList;
class TFontDialog;
class TGetSymbol;
class StartPanel;
struct FileDialogRequest;
struct TLabelLayoutRecord;
struct PageSnapshot;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // ---- window state ----
    bool PageModified = false;
    QString CurrentFileName;
    bool PrinterAvailable = false;
    bool ShowHints = false;
    int ZoomMain = 100;
    int ZoomProp = 30;
    QString DefaultFontName = QStringLiteral("Arial");
    int DefaultFontSize = 10;
    bool DefaultFontBold = false;
    bool DefaultFontItalic = false;
    bool DefaultFontUnderline = false;
    bool DefaultFontStrikeout = false;
    int DefaultFontColor = 0;  // red in the lowest byte, then green, then blue
    bool StartupPending = false;

    // ---- label editing state ----
    int SelectedLabel = 0;
    bool EditorOpen = false;
    TWPRtfStorage *CurrentLabelStorage = nullptr;  // owned by the page panel
    bool ChangeTrackingOn = false;
    bool InChangeHandler = false;
    int SavedCaretPosition = 0;
    TextAttributes SavedTextAttributes;

    // ---- controls (public so tests can drive them) ----
    TQMKPagePanel *QuillmarkPanel = nullptr;
    TWPRichText *WPRichText1 = nullptr;
    TWPToolBar *WPToolBar1 = nullptr;
    QScrollArea *ScrollBox2 = nullptr;
    QWidget *PageHolder = nullptr;  // the scroll area's content: the panel and the editor
    StartPanel *Start = nullptr;    // hint, New, Open and recent files while there is no page
    QToolButton *ZoomPlusButton = nullptr;
    QToolButton *ZoomMinusButton = nullptr;
    QToolButton *Printbutton = nullptr;
    QToolButton *ReplicateOnebutton = nullptr;
    QToolButton *ReplicateAllbutton = nullptr;
    QToolButton *GetSymbolbutton = nullptr;
    QPushButton *Savebutton = nullptr;
    QPushButton *CancelButton = nullptr;
    QMenu *FileMenu = nullptr;
    QMenu *HelpMenu = nullptr;
    QMenu *OnlineMenu = nullptr;
    QMenu *WPPopupMenu = nullptr;
    QAction *New1 = nullptr, *Open1 = nullptr, *mnuChangeLayout = nullptr, *mnuLayoutInfo = nullptr;
    QAction *mnuSave = nullptr, *mnuSaveAs = nullptr, *mnuCancelChanges = nullptr;
    QAction *mnuClearAllCellContents = nullptr, *DefaultEditorFont1 = nullptr;
    QAction *mnuPrintPage = nullptr, *mnuPrintSetup = nullptr, *mnuPrinterFindtuning = nullptr;
    QAction *mnuExportPdf = nullptr, *mnuPrintAlignmentSheet = nullptr;
    QAction *mnuFillFromAddressList = nullptr;
    QMenu *mnuInsertField = nullptr;  // in the editor's context menu, once a list was chosen
    QAction *mnuInsertPicture = nullptr, *mnuInsertCode = nullptr;  // the editor's context menu
    QAction *Exit1 = nullptr;
    QAction *Contents1 = nullptr, *SearchforHelpOn1 = nullptr, *HelponHelp1 = nullptr;
    QAction *mnushowHint = nullptr, *About1 = nullptr, *VisitOurInternetWebsite1 = nullptr;
    QAction *Clear1 = nullptr, *CopyContentstoNextLabel1 = nullptr, *CopyContentstoAllLabels1 = nullptr;
    // The Edit menu (EditMenu.cpp).
    QMenu *EditMenu = nullptr;
    QAction *mnuUndo = nullptr, *mnuRedo = nullptr, *mnuCut = nullptr, *mnuCopy = nullptr,
            *mnuPaste = nullptr;
    QAction *mnuSelectAll = nullptr, *mnuCopyToNext = nullptr, *mnuCopyToAll = nullptr;
    QAction *mnuInsertSymbol = nullptr;
    QAction *mnuEditInsertPicture = nullptr;  // the editor's context menu has its own two
    QAction *mnuEditInsertCode = nullptr;
    // The page's undo history: page commands and the edits inside labels. Emptied when another
    // page is opened or made.
    QUndoStack *PageUndo = nullptr;
    // The status bar's message area; showStatus puts short notices there.
    QLabel *StatusText = nullptr;
    std::unique_ptr<TMRUFileList> RecentFiles;
    std::unique_ptr<TFontDialog> DefaultFontdialog;
    TGetSymbol *SymbolPicker = nullptr;  // created at its first use, kept until the window goes

    // ---- main window operations ----
    void SetPageModified(bool value);
    void UpdateControlStates();
    void UpdateCaption();
    void ZoomPlusButtonClick();
    void ZoomMinusButtonClick();
    void DefaultEditorFont1Click();
    void mnushowHintClick();
    void Contents1Click();
    void SearchforHelpOn1Click();
    void HelponHelp1Click();
    void About1Click();
    void VisitOurInternetWebsite1Click();
    void mnuPrintPageClick();
    void mnuPrintSetupClick();
    // What Print would put on paper, into a PDF file: the same selection dialog, no printer.
    void mnuExportPdfClick();
    // The save-file question for a PDF: the filter, the suffix and the overwrite prompt.
    static FileDialogRequest pdfSaveRequest(const QString &title);
    // The fine-tuning dialog for the printer in use (the current printer).
    void mnuPrinterFindtuningClick();
    // The current layout's alignment sheet on the current printer, after a preview.
    void mnuPrintAlignmentSheetClick();
    // An address list onto the page, or every sheet of it to a printer or a PDF
    // (AddressListCommands.cpp).
    void mnuFillFromAddressListClick();
    // {column} at the editor's caret, an edit like any other.
    void InsertFieldClick(const QString &column);
    // A picture file, or a code of a type and data, at the editor's caret, shrunk to fit the
    // writable area; an edit like any other (PictureCommands.cpp).
    void mnuInsertPictureClick();
    void mnuInsertCodeClick();
    // Inserts a made picture or code at the caret; a picture beyond the document's picture
    // bytes is refused with a message.
    void insertLabelObject(LabelObject object);
    // The columns of the address list chosen last in this run; Insert Field offers them.
    QStringList AddressListColumns;
    void Exit1Click();

    // ---- undo (EditMenu.cpp) ----
    // Pushes a page command already done: `before` is the page as it was, the page as it is now
    // is the state redo brings back.
    void pushPageStep(const QString &text, const PageSnapshot &before, bool modifiedBefore);
    // Undo and redo put the page back through these; the file name stays as it is.
    void restorePageState(const PageSnapshot &state, bool modified);
    void restoreLabelText(int label, const RichText &text, bool modified);
    void clearUndoHistory();

    // ---- status bar ----
    // A short notice in the status bar, also announced to screen readers. Stays until the next.
    void showStatus(const QString &text);

    // ---- label editing ----
    void QuillmarkPanelClickedInCellEvent(QRect rFree, int iNumber, TWPRtfStorage *rtfstorage);
    void CloseLabelEditor();
    void StoreLabelEditor();
    void WPRichText1Change();
    void WPRichText1Click();
    void WPRichText1Enter();
    void WPRichText1KeyPress(QChar key, bool &consumed);
    void SetDefaultFontNow();
    void ReplicateOnebuttonClick();
    void ReplicateAllbuttonClick();
    void Clear1Click();
    void GetSymbolbuttonClick();
    // The picker's hand-off: the symbol goes in at the caret under the overflow rule.
    void InsertSymbol(const RichText &symbol);
    // Height the editor's text may take, thousandths of an inch, for a layout.
    static int editorHeightThou(const TLabelLayoutRecord &layout);

    // ---- document commands ----
    // Stores the editor and offers to save a modified page. False only when a save failed and
    // the user chose not to go on, so the caller must not replace the page.
    bool CheckSaveNeeded();
    void New1Click();
    void Open1Click();
    // Takes the path by value: callers pass CurrentFileName, which the open clears first.
    // False when the file could not be read; the page that was open then stays as it was.
    bool OpenQuillmarkFile(QString path);
    bool SaveQuillmarkFile(const QString &path);
    void mnuSaveClick();
    void mnuSaveAsClick();
    void SavebuttonClick();
    QString MakeNewFileName() const;
    void mnuCancelChangesClick();
    void CancelButtonClick();
    void mnuClearAllCellContentsClick();
    void mnuChangeLayoutClick();
    void mnuLayoutInfoClick();
    void RecentFileClick(QObject *sender, const QString &path);
    // A document named on the command line. Before the first activation it is kept and opened
    // then, in place of the most recent document; later (handed over by another copy) it opens
    // as a recent-files entry does: the save question first, the page kept when the file is
    // gone. While a dialog or question is open, it waits for it to close.
    void openFromCommandLine(const QString &path);

    // ---- start and end ----
    void FormCreate();
    void FormActivate();
    void LoadLLOFile();
    void LoadPreferences();
    void SavePreferences();

    // Application-wide key handling; installed on the application at creation.
    bool KeyboardMessageHandler(QObject *watched, QEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createMenus();
    void createEditor();
    void createEditMenu();
    void placeEditor(const QRect &rFree);
    void reopenEditorOnSelectedLabel();
    // The same after a zoom step, with the caret put back at (label, position) when given.
    void reopenEditorKeepingCaret(const std::optional<std::pair<int, int>> &caret);
    // Enables the toolbar and the label commands exactly while the editor is open on a label.
    void syncEditorTools();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void repaintPanel();
    // Says in the status bar when labels of the page hold characters no installed font can
    // show: once for each page opened or filled.
    void reportMissingGlyphs();
    bool growsBeyondStored() const;
    // Writes the recent-files list now; a refused write waits for the close, which reports it.
    void saveRecentFiles();
    // The standard error report: a message box with the error's text.
    void reportError(const std::exception &error);
    // A job the print system took: "Sent to PRINTER as job N." in the status area for a while.
    void reportJobSent(const QString &printerName, int job);
    static constexpr int kJobSentMessageMs = 15000;
    // The copy count of Print Setup and the print selection dialog, one value for the session.
    int PrintCopies = 1;
    // The title print jobs of the page carry: the document's file name.
    QString printJobTitle() const;
    // The print selection dialog: on Print, the selection goes into the page and the copy count
    // is returned; nothing for any other answer.
    std::optional<int> choosePrintSelection();
    // The current printer's adjustments into the page, for the job about to start.
    void copyPrintOffsetsToPage();
    void createAddressListCommands();
    // Adds Insert Picture... and Insert Code... to `menu` (the editor's context menu, and an
    // Edit menu where there is one).
    void createPictureCommands(QMenu *menu);
    void updateInsertFieldMenu();
    // The save routine's outcome, kept so the close question can tell a failed save.
    bool m_lastSaveFailed = false;
    // The save question was answered without saving; the changes count as discarded only once
    // the page is replaced.
    bool m_changesDeclined = false;
    void keepDeclinedChanges();
    // New and Change Layout: a layout from the dialog, the save question, the editor closed.
    // Nothing when the user picked no layout or chose to stay on the page.
    std::optional<QByteArray> chooseLayoutForPage();
    bool m_closing = false;
    // Undo or redo is putting a state back: the change handler records no new step.
    bool m_restoringUndo = false;
    // What the next accepted edit in the editor is called in the Edit menu, and whether it is
    // typing (which joins the typing before it); both reset after each edit.
    QString m_nextEditName;
    bool m_nextEditTyping = false;
    bool m_activationRunning = false;
    std::optional<qint64> m_startupReportAtMs;  // when the start-up error was last reported
    // Start-up is over once the window has been painted and its first activation has run;
    // then the work it need not wait for goes (StartupWork), the printer check among it.
    void finishStartupWhenPainted();
    bool m_windowPainted = false;
    bool m_activatedOnce = false;
    bool m_startupOver = false;
    QString m_startupDocument;  // from the command line, for the first activation
};
