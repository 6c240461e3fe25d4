// The main window's creation, the work that waits for its first activation, and shutdown.

#include "app/Main.h"

#include "app/Hints.h"
#include "app/Icons.h"
#include "platform/Clock.h"
#include "platform/FontDialog.h"
#include "platform/Identity.h"
#include "platform/MRUFileList.h"
#include "platform/ProfileFile.h"
#include "platform/Services.h"
#include "platform/StartupWork.h"
#include "print/AlignmentPrinting.h"
#include "print/Prelpr.h"
#include "print/PrintSelection.h"
#include "print/PrinterAvailability.h"
#include "sheet/LayoutCatalogue.h"
#include "sheet/LayoutEditor.h"
#include "sheet/QMKpanel.h"
#include "symbols/getsym.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <utility>

namespace {
// After the start-up error report closes, the window is activated again by the closing box;
// that activation must not retry the start-up work, or the report would come back without end.
constexpr int kReportSettleMs = 1000;

constexpr int kMinSensibleZoom = 10;
constexpr int kMaxSensibleZoom = 400;

// While the most recent document is reopened at start-up its name stands in the settings file.
// Found there at the next start, it means the program ended (a crash, a hang that was killed)
// while reopening it: it is not reopened again, or a document that brings the program down
// would do so at every start.
const QString kStartupSection = QStringLiteral("Startup");
const QString kReopeningKey = QStringLiteral("Reopening");

// A refused write (a read-only program folder) only loses the guard, never the start.
void writeReopeningMark(const QString &path) {
    try {
        ProfileFile ini(IniFileName());
        if (path.isEmpty())
            ini.eraseSection(kStartupSection);
        else
            ini.writeString(kStartupSection, kReopeningKey, path);
    } catch (const ProfileWriteError &) {
    }
}
}  // namespace

void TMainForm::FormCreate() {
    StartupPending = true;
    SetPageModified(false);
    InChangeHandler = false;
    // Every window of the program, dialogs and the About box too, carries the program's icon.
    QApplication::setWindowIcon(Icons::application());
    setWindowIcon(QApplication::windowIcon());
    CurrentFileName.clear();
    ChangeTrackingOn = false;
    // Print and Export as PDF ask the print selection dialog which labels, and how many copies.
    // A runner put in place before the window (a test's script) stays.
    if (!printSelectionRunner())
        setPrintSelectionRunner(runLabelPrintPrep);
    // The layout editor of Select Layout prints the sheet of a layout being made on plain paper;
    // the sheet module lives above the dialog, so the window lends it. One a test put in place
    // stays.
    if (!TEditLayout::printAlignmentSheet)
        TEditLayout::printAlignmentSheet = printAlignmentSheet;
    QuillmarkPanel->hide();
    QuillmarkPanel->move(5, 5);
    SelectedLabel = 0;
    LoadPreferences();
    SetPageModified(false);
    // A damaged value (0, negative, enormous) would leave no page to see or no way back with
    // the zoom buttons; such a value is taken as the default. Odd steps such as 95 stay.
    if (ZoomMain < kMinSensibleZoom || ZoomMain > kMaxSensibleZoom)
        ZoomMain = 100;
    QuillmarkPanel->setMagnification(ZoomMain);

    RecentFiles = std::make_unique<TMRUFileList>();
    RecentFiles->FileMenu = FileMenu;
    RecentFiles->Maximum = 5;
    RecentFiles->RemoveOnClick = true;
    RecentFiles->UseSubmenu = false;
    RecentFiles->OnMRUItemClick = [this](QObject *sender, const QString &path) {
        RecentFileClick(sender, path);
    };
    RecentFiles->AutoSaveName = IniFileName();
    RecentFiles->AutoSaveKey = QStringLiteral("MRU");
    RecentFiles->AutoSave = true;
    RecentFiles->Load();

    mnushowHint->setChecked(ShowHints);
    Hints::install();
    Hints::setEnabled(ShowHints);
    // One application-wide filter: the key conventions, and the panel's size changes that the
    // page holder follows.
    qApp->installEventFilter(this);
    OnlineMenu->menuAction()->setVisible(true);
    setMainWindow(this);
    UpdateControlStates();
    UpdateCaption();
}

bool TMainForm::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    // Without a window manager (a bare X server, a kiosk session) the window may never be
    // activated; its first showing then stands in for the first activation.
    if (event->type() == QEvent::Show && StartupPending)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    return QMainWindow::event(event);
}

void TMainForm::FormActivate() {
    if (!StartupPending || m_activationRunning || m_closing)
        return;
    if (m_startupReportAtMs && monotonicMs() - *m_startupReportAtMs < kReportSettleMs)
        return;
    m_activationRunning = true;
    try {
        LoadLLOFile();
    } catch (const std::exception &error) {
        reportError(error);
        QApplication::processEvents();
        m_startupReportAtMs = monotonicMs();
        m_activationRunning = false;
        // The window is up, if without its catalogue: what waits for the start-up goes now.
        m_activatedOnce = true;
        finishStartupWhenPainted();
        return;
    }
    try {
        LoadWindowPlacement(this);
    } catch (const std::exception &) {
        // The placement is applied; only writing it back was refused (a read-only folder),
        // which the close reports once.
    }
    LoadPreferences();
    mnushowHint->setChecked(ShowHints);
    Hints::setEnabled(ShowHints);
    UpdateControlStates();
    // When this is a retry (the layout file was missing before), the user may have made or
    // opened a page meanwhile: it stays as it is, edits and all.
    const QString named = std::exchange(m_startupDocument, QString());
    const bool namedWaits = !named.isEmpty() && !QuillmarkPanel->isHidden();
    if (QuillmarkPanel->isHidden()) {
        const QStringList recent = RecentFiles->Items();
        const QString unfinished =
            ProfileFile(IniFileName()).readString(kStartupSection, kReopeningKey, QString());
        // A document named on the command line takes the place of the most recent one.
        if (!named.isEmpty()) {
            OpenQuillmarkFile(named);
        } else if (!unfinished.isEmpty()) {
            writeReopeningMark(QString());
            ShowInformation(QStringLiteral("Quillmark did not end normally while it was opening ") +
                            unfinished +
                            QStringLiteral(" at its last start, so it is not opened automatically this time. "
                                           "You can open it from the File menu."));
        } else if (!recent.isEmpty() && QFileInfo(recent.first()).isFile()) {
            writeReopeningMark(recent.first());
            OpenQuillmarkFile(recent.first());
            writeReopeningMark(QString());
        }
        QApplication::processEvents();
        QuillmarkPanel->setVisible(!CurrentFileName.isEmpty());
        QApplication::processEvents();
        mnuSave->setEnabled(false);
        SetPageModified(false);
    }
    UpdateControlStates();
    UpdateCaption();
    StartupPending = false;
    m_activationRunning = false;
    m_activatedOnce = true;
    // The page made meanwhile is not replaced without the save question.
    if (namedWaits)
        QTimer::singleShot(0, this, [this, named] { openFromCommandLine(named); });
    finishStartupWhenPainted();
}

void TMainForm::finishStartupWhenPainted() {
    if (m_startupOver || !m_windowPainted || !m_activatedOnce)
        return;
    m_startupOver = true;
    // Asking the print system loads its plug-in and talks to CUPS: done once the window is on
    // screen rather than on the way to it. It only decides whether printing is offered.
    StartupWork::whenOver(this, [this] {
        PrinterAvailable = CheckPrinterAvailable();
        UpdateControlStates();
    });
    StartupWork::finish();
}

void TMainForm::LoadLLOFile() {
    ::LoadLLOFile(QuillmarkPanel->page(), layoutFileName());
}

void TMainForm::closeEvent(QCloseEvent *event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TMainForm::FormCloseQuery() {
    return CheckSaveNeeded();
}

void TMainForm::FormClose() {
    m_closing = true;
    ZoomMain = QuillmarkPanel->Magnification();
    // A refused write (a read-only program folder) is reported once; the window still closes,
    // and each of the three writes is still tried.
    QString failure;
    const auto attempt = [&failure](const auto &write) {
        try {
            write();
        } catch (const std::exception &error) {
            if (failure.isEmpty())
                failure = QString::fromUtf8(error.what());
        }
    };
    attempt([this] { SavePreferences(); });
    attempt([this] { SaveWindowPlacement(this); });
    // The recent-files list is written here rather than as the window is destroyed, so its
    // failure joins the one report.
    attempt([this] { RecentFiles->Save(); });
    RecentFiles->AutoSave = false;
    if (!failure.isEmpty())
        ShowMessageBox(failure, GlobalApplicationName, MB_OK | MB_ICONERROR);
    hide();
}

void TMainForm::FormDestroy() {
    delete SymbolPicker;
    SymbolPicker = nullptr;
}

TMainForm::~TMainForm() {
    if (!m_startupOver)
        StartupWork::finish();  // nothing waits for a window that is gone
    qApp->removeEventFilter(this);
    setStatusNotice({});
    FormDestroy();
    RecentFiles.reset();
    setMainWindow(nullptr);
}
