// Common services: the message-box seam, the busy cursor switch, the program folder, CenterForm
// arithmetic and the window placement rules in the ini file.
#include "platform/Identity.h"
#include "platform/ProfileFile.h"
#include "platform/Screen.h"
#include "platform/Services.h"

#include "ScriptedInteraction.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Placement sections are named after the form's class.
class TMainForm : public QWidget {
    Q_OBJECT
};
// Stands for a dialog rather than the main window: CenterForm and LoadWindowPlacement place it
// relative to the registered main window, and its placement lands in the TSelectLayout_Placement
// section.
class TSelectLayout : public QWidget {
    Q_OBJECT
};

namespace {
// Gives an empty array when the file cannot be opened, so a missing ini file fails the exact byte
// comparisons below instead of stopping the test.
QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

// Every expected position here is worked out from the fixed 1024x768 screen set in initTestCase,
// and every ini file lives in the temporary program folder.
class TestServices : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        SetApplicationIdentity();
        // IniFileName is the program folder plus QMKML.ini, so pointing the folder at the
        // temporary directory keeps every test's writes there.
        setProgramFolderForTesting(m_dir.path());
        setScreenSizeForTesting(QSize(1024, 768));
    }
    void init() {
        // Runs before each test row: removing the ini file makes each row start with nothing
        // stored.
        QFile::remove(IniFileName());
        // The high-dpi test switches to 120; resetting here keeps the other tests on the plain
        // section names.
        setScreenPixelsPerInchForTesting(96);
        // Clears the registration so no form from an earlier test, already destroyed, is still
        // used as the main window.
        setMainWindow(nullptr);
    }

    void programFolder() {
        // An empty folder falls back to the executable's own folder with a trailing slash; "/"
        // stays as it is, and a doubled trailing slash collapses to one.
        setProgramFolderForTesting(QString());
        QCOMPARE(ProgramFolder(), QCoreApplication::applicationDirPath() + u'/');
        setProgramFolderForTesting(QStringLiteral("/"));
        QCOMPARE(ProgramFolder(), QStringLiteral("/"));
        setProgramFolderForTesting(QStringLiteral("/opt/qm//"));
        QCOMPARE(ProgramFolder(), QStringLiteral("/opt/qm/"));
        QCOMPARE(IniFileName(), QStringLiteral("/opt/qm/QMKML.ini"));
        // Later tests rely on the temporary folder, so it is put back before the function ends.
        setProgramFolderForTesting(m_dir.path());
    }

    void confirmYesNoIsTrueOnlyForYes_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("expected");
        // Only IDYES maps to true; a closed box reports IDCANCEL and still counts as no.
        QTest::newRow("Yes") << int(IDYES) << true;
        QTest::newRow("No") << int(IDNO) << false;
        QTest::newRow("Cancel (closed)") << int(IDCANCEL) << false;
        QTest::newRow("OK") << int(IDOK) << false;
    }
    void confirmYesNoIsTrueOnlyForYes() {
        QFETCH(int, answer);
        QFETCH(bool, expected);
        ScriptedInteraction script;
        script.answers = {answer};
        setUserInteraction(&script);
        QCOMPARE(ConfirmYesNo(QStringLiteral("Save changes?"), QStringLiteral("Save")), expected);
        // Cleared before the checks, because a failing QCOMPARE returns at once and would
        // otherwise leave the seam pointing at the destroyed local script.
        setUserInteraction(nullptr);
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].text, QStringLiteral("Save changes?"));
        QCOMPARE(script.boxes[0].caption, QStringLiteral("Save"));
        QCOMPARE(script.boxes[0].flags, 36);
    }

    void showInformationCaptionAndFlags() {
        ScriptedInteraction script;
        setUserInteraction(&script);
        // ShowInformation takes no caption: it supplies "Information" itself and passes the text,
        // carriage returns included, through unchanged.
        ShowInformation(QStringLiteral("Current layout is: \r\r5160"));
        setUserInteraction(nullptr);
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes[0].caption, QStringLiteral("Information"));
        QCOMPARE(script.boxes[0].flags, 64);
        QCOMPARE(script.boxes[0].text, QStringLiteral("Current layout is: \r\r5160"));
    }

    // The real box: the whole text, the question icon, Yes as the default button.
    void realQuestionBox_data() {
        QTest::addColumn<bool>("pressEnter");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Enter takes the default, Yes") << true << true;
        QTest::newRow("clicking No") << false << false;
    }
    void realQuestionBox() {
        QFETCH(bool, pressEnter);
        QFETCH(bool, expected);
        // The 600 characters and the bold tags check that the real box shows the text whole and
        // unaltered.
        const QString text =
            QStringLiteral("File ") + QString(600, u'x') + QStringLiteral(" <b>no</b> longer exists");
        QString shownText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString defaultText;
        // No scripted seam is set, so ConfirmYesNo opens a real modal box; this zero-delay timer
        // fires inside that box's event loop, records what it shows and then closes it.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            icon = box->icon();
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (pressEnter)
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->button(QMessageBox::No)->click();
        });
        QCOMPARE(ConfirmYesNo(text, QStringLiteral("CANCEL")), expected);
        QCOMPARE(shownText, text);
        QCOMPARE(icon, QMessageBox::Question);
        // The expected label is taken from a freshly built Yes button, so the check holds whatever
        // language Qt uses.
        QCOMPARE(
            defaultText,
            QMessageBox(QMessageBox::Question, "", "", QMessageBox::Yes).button(QMessageBox::Yes)->text());
    }

    void busyCursorIsASwitch() {
        QApplication::setOverrideCursor(Qt::CrossCursor);  // someone else's, also ended by Off
        // BusyCursorOn works as a switch, not a counter: after two Ons, a single Off removes every
        // override cursor, including the cross cursor set before.
        BusyCursorOn();
        BusyCursorOn();
        QVERIFY(BusyCursorIsOn());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        BusyCursorOff();
        QVERIFY(!BusyCursorIsOn());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // A further Off with nothing set changes nothing.
        BusyCursorOff();
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void centerForm_data() {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<bool>("mainMaximized");
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<QPoint>("expected");
        // Worked example: x = 100 + (800 - 300) / 2 = 350 and y = 50 + (600 - 200) / 2 = 250.
        QTest::newRow("over the main window")
            << QRect(100, 50, 800, 600) << false << QSize(300, 200) << QPoint(350, 250);
        QTest::newRow("dialog larger than the main window goes negative")
            << QRect(10, 10, 100, 100) << false << QSize(300, 200) << QPoint(-90, -40);
        // (101 - 200) / 2 is -49 in C++ integer division, not -50, so the offset is truncated
        // toward zero.
        QTest::newRow("odd negative difference truncates toward zero")
            << QRect(0, 0, 101, 101) << false << QSize(200, 200) << QPoint(-49, -49);
        // A maximized main window is ignored and the screen is used instead: (1024 - 300) / 2 =
        // 362 and (768 - 201) / 2 = 283.
        QTest::newRow("main window maximized: on the screen")
            << QRect(100, 50, 800, 600) << true << QSize(300, 201) << QPoint(362, 283);
    }
    void centerForm() {
        QFETCH(QRect, main);
        QFETCH(bool, mainMaximized);
        QFETCH(QSize, dialog);
        QFETCH(QPoint, expected);
        TMainForm mainForm;
        mainForm.setGeometry(main);
        if (mainMaximized)
            mainForm.setWindowState(Qt::WindowMaximized);
        setMainWindow(&mainForm);
        TSelectLayout form;
        form.resize(dialog);
        CenterForm(&form);
        QCOMPARE(form.pos(), expected);
    }

    void centerFormOnTheMainWindowItselfUsesTheScreen() {
        TMainForm mainForm;
        mainForm.setGeometry(5, 5, 600, 401);
        setMainWindow(&mainForm);
        CenterForm(&mainForm);
        // The screen is used, not the window itself: (1024 - 600) / 2 = 212 and (768 - 401) / 2 =
        // 183.
        QCOMPARE(mainForm.pos(), QPoint(212, 183));
    }

    void loadPlacement_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QRect>("expected");  // left, top, right - left, bottom - top
        QTest::addColumn<bool>("maximized");
        QTest::newRow("inside the screen")
            << QByteArray("Left=10\nTop=20\nRight=610\nBottom=420\nMaximized=0\n") << QRect(10, 20, 600, 400)
            << false;
        // The width of 800 is kept and the left edge moves to 1024 - 800 = 224.
        QTest::newRow("right beyond the screen moves left")
            << QByteArray("Left=1200\nTop=0\nRight=2000\nBottom=500\nMaximized=0\n")
            << QRect(224, 0, 800, 500) << false;
        // The height of 200 is kept and the top moves to 768 - 200 = 568.
        QTest::newRow("bottom beyond the screen moves up")
            << QByteArray("Left=0\nTop=700\nRight=300\nBottom=900\nMaximized=0\n") << QRect(0, 568, 300, 200)
            << false;
        // No Maximized key is stored, so the window comes up not maximized.
        QTest::newRow("left of the screen is kept")
            << QByteArray("Left=-50\nTop=-10\nRight=550\nBottom=390\n") << QRect(-50, -10, 600, 400) << false;
        QTest::newRow("maximized with its restored rectangle")
            << QByteArray("Left=40\nTop=30\nRight=840\nBottom=630\nMaximized=1\n") << QRect(40, 30, 800, 600)
            << true;
    }
    void loadPlacement() {
        QFETCH(QByteArray, stored);
        QFETCH(QRect, expected);
        QFETCH(bool, maximized);
        {
            QFile file(IniFileName());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[TMainForm_Placement]\n" + stored);
        }
        TMainForm form;
        setMainWindow(&form);
        LoadWindowPlacement(&form);
        QCOMPARE(form.isMaximized(), maximized);
        // A maximized window is checked through normalGeometry, the rectangle it returns to when
        // restored.
        const QRect restored = maximized ? form.normalGeometry() : form.geometry();
        QCOMPARE(restored, expected);
        // Written back at once with the placement in force.
        const ProfileFile ini(IniFileName());
        // The 9999 defaults make a key that was never written fail the check; Right and Bottom are
        // stored as edges, not as sizes.
        QCOMPARE(ini.readInteger("TMainForm_Placement", "Left", 9999), expected.left());
        QCOMPARE(ini.readInteger("TMainForm_Placement", "Right", 9999), expected.left() + expected.width());
        QCOMPARE(ini.readInteger("TMainForm_Placement", "Bottom", 9999), expected.top() + expected.height());
        QCOMPARE(ini.readBool("TMainForm_Placement", "Maximized", !maximized), maximized);
    }

    void nothingStoredCentresAndMaximizesTheMainWindow() {
        TMainForm form;
        form.resize(600, 400);
        setMainWindow(&form);
        LoadWindowPlacement(&form);
        QVERIFY(form.isMaximized());
        QCOMPARE(
            fileBytes(IniFileName()),
            QByteArray("[TMainForm_Placement]\nLeft=212\nTop=184\nRight=812\nBottom=584\nMaximized=1\n"));
    }

    // Damaged or foreign placements: a window the screen cannot show (or sizes that overflow
    // 32-bit arithmetic) is not restored; the main window comes up as on the first run, and
    // the first-run placement is what is written back.
    void unusablePlacementFallsBackToTheFirstRun_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("right and bottom at 16777215")
            << QByteArray("Left=0\nTop=0\nRight=16777215\nBottom=16777215\nMaximized=0\n");
        QTest::newRow("left and top at the smallest integer")
            << QByteArray("Left=-2147483648\nTop=-2147483648\nRight=800\nBottom=600\nMaximized=0\n");
        QTest::newRow("width overflows 32 bits")
            << QByteArray("Left=2147483600\nTop=2147483600\nRight=100\nBottom=100\nMaximized=0\n");
        // 1500 is wider than the 1024 screen; the next rows give a negative width and a right edge
        // of -100, off the left of the screen.
        QTest::newRow("wider than the screen")
            << QByteArray("Left=0\nTop=0\nRight=1500\nBottom=300\nMaximized=0\n");
        QTest::newRow("right edge before the left") << QByteArray("Left=500\nTop=0\nRight=100\nBottom=300\n");
        QTest::newRow("wholly left of the screen")
            << QByteArray("Left=-900\nTop=0\nRight=-100\nBottom=300\nMaximized=0\n");
    }
    void unusablePlacementFallsBackToTheFirstRun() {
        QFETCH(QByteArray, stored);
        {
            QFile file(IniFileName());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[TMainForm_Placement]\n" + stored);
        }
        TMainForm form;
        form.resize(600, 400);
        setMainWindow(&form);
        LoadWindowPlacement(&form);
        QVERIFY(form.isMaximized());
        // The window keeps the size it had before loading, and the written placement is the
        // first-run one, not the stored values.
        QCOMPARE(form.normalGeometry().size(), QSize(600, 400));
        QCOMPARE(
            fileBytes(IniFileName()),
            QByteArray("[TMainForm_Placement]\nLeft=212\nTop=184\nRight=812\nBottom=584\nMaximized=1\n"));
    }

    void nothingStoredCentresADialogOverTheMainWindow() {
        TMainForm mainForm;
        mainForm.setGeometry(0, 0, 800, 600);
        setMainWindow(&mainForm);
        TSelectLayout dialog;
        dialog.resize(200, 100);
        LoadWindowPlacement(&dialog);
        QVERIFY(!dialog.isMaximized());
        // Centred over the main window, not the screen: (800 - 200) / 2 = 300 and (600 - 100) / 2
        // = 250.
        QCOMPARE(dialog.pos(), QPoint(300, 250));
        // The default of true makes a missing key fail, so this checks that false was actually
        // written.
        QCOMPARE(ProfileFile(IniFileName()).readBool("TSelectLayout_Placement", "Maximized", true), false);
    }

    void highDpiUsesItsOwnSection() {
        const QByteArray before(
            "[TMainForm_Placement]\r\nLeft=1\r\nTop=2\r\nRight=301\r\nBottom=202\r\nMaximized=0\r\n");
        {
            QFile file(IniFileName());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        // At 120 dpi the section name gains a "120" suffix, so the stored 96 dpi section is not
        // read.
        setScreenPixelsPerInchForTesting(120);
        TMainForm form;
        setMainWindow(&form);
        form.resize(400, 300);
        LoadWindowPlacement(&form);  // nothing stored at 120 dpi yet
        QVERIFY(form.isMaximized());
        // Taken out of the maximized state first, so the save records this plain rectangle: Bottom
        // = 30 + 400 = 430.
        form.setWindowState(Qt::WindowNoState);
        form.setGeometry(20, 30, 500, 400);
        SaveWindowPlacement(&form);
        // The 96 dpi section, with its CRLF line ends, must stay byte for byte at the start of the
        // file.
        QVERIFY(fileBytes(IniFileName()).startsWith(before));
        const ProfileFile ini(IniFileName());
        QCOMPARE(ini.readInteger("TMainForm_Placement120", "Left", 0), 20);
        QCOMPARE(ini.readInteger("TMainForm_Placement120", "Bottom", 0), 430);
        QCOMPARE(ini.readBool("TMainForm_Placement120", "Maximized", true), false);
    }

    void savingWhileMaximizedKeepsTheRestoredRectangle() {
        TMainForm form;
        setMainWindow(&form);
        form.setGeometry(100, 100, 640, 480);
        // The window is shown so the maximized state takes effect; QTRY_VERIFY waits, because the
        // state change may be applied later.
        form.show();
        form.setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(form.isMaximized());
        SaveWindowPlacement(&form);
        QCOMPARE(
            fileBytes(IniFileName()),
            QByteArray("[TMainForm_Placement]\nLeft=100\nTop=100\nRight=740\nBottom=580\nMaximized=1\n"));
    }

    void refusedPlacementWriteRaises() {
        // A folder that does not exist makes the ini file unwritable.
        setProgramFolderForTesting(m_dir.filePath(QStringLiteral("no-such-folder")));
        TMainForm form;
        bool raised = false;
        try {
            SaveWindowPlacement(&form);
        } catch (const ProfileWriteError &error) {
            // IniFileName is read while the missing folder is still in force, so it names the path
            // the save tried to write.
            raised = error.message() == QStringLiteral("Unable to write to ") + IniFileName();
        }
        // Put back before QVERIFY, so a failure does not leave later tests writing into the
        // missing folder.
        setProgramFolderForTesting(m_dir.path());
        QVERIFY(raised);
    }
};

// QTEST_MAIN rather than the GUI-less main, since widgets, cursors and message boxes need a
// QApplication.
QTEST_MAIN(TestServices)
#include "tst_services.moc"
