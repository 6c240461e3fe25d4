// The preferences in the ini file: every key's default and hand-edited value, the round trip, the
// bytes and section order of a new file, what a save keeps, a refused write; and the font dialog
// as the source of the default font. Print adjustments per printer: each printer's own section,
// the shared [Printer] keys for the others, and a file from before per-printer sections.
#include "app/Preferences.h"
#include "platform/FontDialog.h"
#include "platform/Identity.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Maps a column name to its loaded value. The printer nudges come from the global
// GlobalPrintOffsets, not from Preferences. A name not listed gives an invalid QVariant, which no
// row's expected value equals.
QVariant field(const Preferences &p, const QString &name) {
    if (name == "ZoomMain")
        return p.ZoomMain;
    if (name == "ZoomProp")
        return p.ZoomProp;
    if (name == "TopMarginNudge")
        return GlobalPrintOffsets.TopMarginNudge;
    if (name == "LeftMarginNudge")
        return GlobalPrintOffsets.LeftMarginNudge;
    if (name == "VerticalSpacing")
        return GlobalPrintOffsets.VerticalSpacing;
    if (name == "HorizontalSpacing")
        return GlobalPrintOffsets.HorizontalSpacing;
    if (name == "DefaultFontName")
        return p.DefaultFontName;
    if (name == "DefaultFontSize")
        return p.DefaultFontSize;
    if (name == "DefaultFontBold")
        return p.DefaultFontBold;
    if (name == "DefaultFontItalic")
        return p.DefaultFontItalic;
    if (name == "DefaultFontUnderline")
        return p.DefaultFontUnderline;
    if (name == "DefaultFontStrikeout")
        return p.DefaultFontStrikeout;
    if (name == "DefaultFontColor")
        return p.DefaultFontColor;
    if (name == "ShowHints")
        return p.ShowHints;
    return {};
}
}  // namespace

// init deletes the ini before each slot, so every slot starts with no file unless it writes one.
// GlobalPrintOffsets and GlobalPrinterOffsets are globals that persist between slots, which is why
// some slots clear them.
class TestPreferences : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes the exact bytes, so a test controls the line endings and the order of the sections.
    void write(const QByteArray &bytes) {
        QFile file(IniFileName());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Gives an empty array when there is no file.
    static QByteArray contents() {
        QFile file(IniFileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The -12345 sentinels make a value that LoadPreferences leaves unset show as -12345, rather
    // than pass by happening to equal its default.
    static Preferences loaded() {
        Preferences p;
        p.ZoomMain = p.ZoomProp = p.DefaultFontSize = p.DefaultFontColor = -12345;  // must be overwritten
        GlobalPrintOffsets = PrintOffsets{-12345, -12345, -12345, -12345};
        LoadPreferences(p);
        return p;
    }

private slots:
    // IniFileName resolves inside the program folder, here set to the temporary directory.
    // refusedWriteRaises shows the file is QMKML.ini in that folder.
    void initTestCase() {
        SetApplicationIdentity();
        setProgramFolderForTesting(m_dir.path());
    }
    void init() { QFile::remove(IniFileName()); }

    // Each key gets four rows: no file gives the default; an empty value gives the default, except
    // Name, which reads as an empty string; the edited text gives its value; and letters give the
    // default. The edited texts show "0x1F" read as 31, "$10" as 16 and "5" as true.
    void eachKey_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        struct Key {
            const char *section, *key, *field;
            QVariant byDefault, edited;
            const char *editedText;
        };
        const Key keys[] = {
            {"Zooming", "Main", "ZoomMain", 100, 31, "0x1F"},
            {"Zooming", "Prop", "ZoomProp", 30, 45, "45"},
            {"Printer", "TopMarginNudge", "TopMarginNudge", 0, 1000, "1000"},
            {"Printer", "LeftMarginNudge", "LeftMarginNudge", 0, -250, "-250"},
            {"Printer", "VerticalSpacing", "VerticalSpacing", 0, 16, "$10"},
            {"Printer", "HorizontalSpacing", "HorizontalSpacing", 0, -3, "-3"},
            {"Default Font", "Name", "DefaultFontName", "Arial", "Courier New", "Courier New"},
            {"Default Font", "Size", "DefaultFontSize", 10, 14, "14"},
            {"Default Font", "Bold", "DefaultFontBold", false, true, "1"},
            {"Default Font", "Italic", "DefaultFontItalic", false, true, "5"},
            {"Default Font", "Underline", "DefaultFontUnderline", false, true, "1"},
            {"Default Font", "Strikeout", "DefaultFontStrikeout", false, true, "1"},
            {"Default Font", "Color", "DefaultFontColor", 0, 255, "255"},
            {"Hints", "On", "ShowHints", true, false, "0"},
        };
        for (const Key &k : keys) {
            // head is "[Section]\r\nKey=", which each row completes with its value.
            const QByteArray head = QByteArray("[") + k.section + "]\r\n" + k.key + "=";
            QTest::addRow("%s default", k.field) << QByteArray() << k.field << k.byDefault;
            QTest::addRow("%s empty value", k.field)
                << head + "\r\n"
                << k.field << (QByteArray(k.key) == "Name" ? QVariant(QString()) : k.byDefault);
            QTest::addRow("%s edited", k.field) << head + k.editedText + "\r\n" << k.field << k.edited;
            // Letters are a valid font name, so Name has no letters row.
            if (QByteArray(k.key) != "Name")
                QTest::addRow("%s letters", k.field) << head + "abc\r\n" << k.field << k.byDefault;
        }
    }
    // An empty file column writes nothing, so the load runs with the ini absent after init.
    void eachKey() {
        QFETCH(QByteArray, file);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        if (!file.isEmpty())
            write(file);
        const Preferences p = loaded();
        // QFETCH declared a local QString named field, so the helper function must be reached
        // through the global scope.
        QCOMPARE(::field(p, field), expected);
    }

    // A new file is written with "\n" line endings, in the section order Zooming, Default Font,
    // Printer, Hints. The default font comes from the dialog: Arial 10 in black, so Color=0.
    void newFileBytesAndSectionOrder() {
        Preferences p;
        GlobalPrintOffsets = PrintOffsets{};
        TFontDialog dialog;  // starts as Arial 10 black
        SavePreferences(p, dialog);
        QCOMPARE(contents(), QByteArray("[Zooming]\nMain=100\nProp=30\n"
                                        "[Default Font]\nName=Arial\nSize=10\nBold=0\nItalic=0\nUnderline=0\n"
                                        "Strikeout=0\nColor=0\n"
                                        "[Printer]\nTopMarginNudge=0\nLeftMarginNudge=0\nVerticalSpacing=0\n"
                                        "HorizontalSpacing=0\n"
                                        "[Hints]\nOn=1\n"));
    }

    void roundTrip() {
        Preferences p;
        p.ZoomMain = 250;
        p.ZoomProp = 31;
        p.ShowHints = false;
        GlobalPrintOffsets.TopMarginNudge = -40;
        GlobalPrintOffsets.LeftMarginNudge = 500;
        GlobalPrintOffsets.VerticalSpacing = -500;
        GlobalPrintOffsets.HorizontalSpacing = 7;
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(13);
        font.setUnderline(true);
        font.setStrikeOut(true);
        SavePreferences(p, font, QColor(0x12, 0x34, 0x56));
        // The colour is stored with red in the low byte. Red 0x12, green 0x34 and blue 0x56 give
        // 0x563412, and SavePreferences also sets it on p.
        QCOMPARE(p.DefaultFontColor, 0x563412);
        const Preferences back = loaded();
        QCOMPARE(back.ZoomMain, 250);
        QCOMPARE(back.ZoomProp, 31);
        QCOMPARE(back.ShowHints, false);
        QCOMPARE(GlobalPrintOffsets.TopMarginNudge, -40);
        QCOMPARE(GlobalPrintOffsets.LeftMarginNudge, 500);
        QCOMPARE(GlobalPrintOffsets.VerticalSpacing, -500);
        QCOMPARE(GlobalPrintOffsets.HorizontalSpacing, 7);
        QCOMPARE(back.DefaultFontName, QStringLiteral("DejaVu Serif"));
        QCOMPARE(back.DefaultFontSize, 13);
        // The font had no bold or italic set, so both come back false.
        QCOMPARE(back.DefaultFontBold, false);
        QCOMPARE(back.DefaultFontItalic, false);
        QCOMPARE(back.DefaultFontUnderline, true);
        QCOMPARE(back.DefaultFontStrikeout, true);
        QCOMPARE(defaultFontColor(back), QColor(0x12, 0x34, 0x56));
        const QFont again = DefaultFont(back);
        QVERIFY(again.strikeOut() && again.underline() && !again.bold());
        QCOMPARE(again.pointSize(), 13);
    }

    // The ini is read back as strings through ProfileFile. Flags are written as "1" or "0", and
    // the size as a plain number.
    void fontDialogChoiceIsWhatIsSaved() {
        TFontDialog dialog;
        QCOMPARE(dialog.currentFont().family(), QStringLiteral("Arial"));
        QCOMPARE(dialog.currentFont().pointSize(), 10);
        QCOMPARE(dialog.color(), QColor(Qt::black));
        QFont chosen(QStringLiteral("Times New Roman"));
        chosen.setPointSize(12);
        chosen.setBold(true);
        chosen.setItalic(true);
        dialog.setCurrentFont(chosen);
        Preferences p;
        SavePreferences(p, dialog);
        const ProfileFile ini(IniFileName());
        QCOMPARE(ini.readString("Default Font", "Name", {}), QStringLiteral("Times New Roman"));
        QCOMPARE(ini.readString("Default Font", "Size", {}), QStringLiteral("12"));
        QCOMPARE(ini.readString("Default Font", "Bold", {}), QStringLiteral("1"));
        QCOMPARE(ini.readString("Default Font", "Italic", {}), QStringLiteral("1"));
        QCOMPARE(ini.readString("Default Font", "Underline", {}), QStringLiteral("0"));
        QCOMPARE(ini.readString("Default Font", "Strikeout", {}), QStringLiteral("0"));
    }

    void loadedFontOpensTheDialog() {
        // Color=$FF0000 puts 0xFF in bits 16 to 23, which read as blue. The dialog's colour box
        // then shows the named entry "Blue".
        write("[Default Font]\nName=Courier New\nSize=9\nStrikeout=1\nColor=$FF0000\n");
        const Preferences p = loaded();
        TFontDialog dialog;
        ApplyDefaultFont(p, dialog);
        QCOMPARE(dialog.currentFont().family(), QStringLiteral("Courier New"));
        QCOMPARE(dialog.currentFont().pointSize(), 9);
        QVERIFY(dialog.strikeoutBox()->isChecked());
        QVERIFY(!dialog.boldBox()->isChecked());
        QCOMPARE(dialog.color(), QColor(0, 0, 255));  // blue lives in the third byte
        QCOMPARE(dialog.colourBox()->currentText(), QStringLiteral("Blue"));
    }

    // The colour box has 16 entries, but a colour outside them is kept exactly. (1, 2, 3) converts
    // to 0x030201, with red in the low byte.
    void colourOutsideTheSixteenIsKept() {
        TFontDialog dialog;
        QCOMPARE(dialog.colourBox()->count(), 16);
        dialog.setColor(QColor(1, 2, 3));
        QCOMPARE(dialog.color(), QColor(1, 2, 3));
        QCOMPARE(ColorToWindows(dialog.color()), 0x030201);
    }

    // Sections the preferences do not own are kept byte for byte ahead of [Zooming]. An existing
    // "\r\n" file keeps "\r\n" on the lines it rewrites. The missing Prop key is written with its
    // default of 30, and Main is replaced by 120.
    void saveKeepsTheOtherSections() {
        const QByteArray mine("[MRU]\r\nF0=/home/a.QMK\r\n[TMainForm_Placement]\r\nLeft=1\r\n");
        write(mine + "[Zooming]\r\nMain=80\r\n");
        Preferences p;
        p.ZoomMain = 120;
        SavePreferences(p, QFont(QStringLiteral("Arial"), 10), Qt::black);
        const QByteArray after = contents();
        QVERIFY(after.startsWith(mine + "[Zooming]\r\nMain=120\r\nProp=30\r\n[Default Font]\r\n"));
    }

    // [Printer:NAME] for each printer with its own adjustments, a missing key taking [Printer]'s;
    // every other printer prints with [Printer]. Names are matched without regard to case, and
    // a "]" in a queue name is percent-encoded.
    void eachPrinterItsOwnSection() {
        // Office takes Top 50 and Left -20 from its own section and 7 and 8 from [Printer].
        // "[printer:Label%5DJet]" matches despite the case and decodes to "Label]Jet", with 0x10
        // read as 16. [Printers] is not a printer's section, so a printer called Printers gets the
        // shared values and only 2 printers are stored.
        write(
            "[Printer]\r\nTopMarginNudge=5\r\nLeftMarginNudge=6\r\nVerticalSpacing=7\r\nHorizontalSpacing="
            "8\r\n"
            "[Printer:Office]\r\nTopMarginNudge=50\r\nLeftMarginNudge=-20\r\n"
            "[printer:Label%5DJet]\r\nVerticalSpacing=0x10\r\n"
            "[Printers]\r\nTopMarginNudge=99\r\n");
        // Loading fills GlobalPrinterOffsets as well as GlobalPrintOffsets.
        loaded();
        QCOMPARE(GlobalPrintOffsets, (PrintOffsets{5, 6, 7, 8}));
        QCOMPARE(printOffsetsFor(QStringLiteral("OFFICE")), (PrintOffsets{50, -20, 7, 8}));
        QCOMPARE(printOffsetsFor(QStringLiteral("Label]Jet")), (PrintOffsets{5, 6, 16, 8}));
        QCOMPARE(printOffsetsFor(QStringLiteral("Printers")), (PrintOffsets{5, 6, 7, 8}));
        // An empty printer name gets the shared [Printer] values.
        QCOMPARE(printOffsetsFor(QString()), (PrintOffsets{5, 6, 7, 8}));
        QCOMPARE(GlobalPrinterOffsets.size(), 2);
        // What qmktool reads from the file for one printer agrees.
        QCOMPARE(loadPrintOffsets(IniFileName(), QStringLiteral("office")), (PrintOffsets{50, -20, 7, 8}));
        // loadPrintOffsets with an unknown printer, or with no printer, gives the shared section.
        QCOMPARE(loadPrintOffsets(IniFileName(), QStringLiteral("Other")), (PrintOffsets{5, 6, 7, 8}));
        QCOMPARE(loadPrintOffsets(IniFileName()), (PrintOffsets{5, 6, 7, 8}));
        QVERIFY(anyPrinterHasOwnOffsets(IniFileName()));
    }

    // A file written before printers had sections of their own: every printer prints where it
    // did, and saving it unchanged gives the same bytes.
    void fileFromBeforeKeepsItsMeaning() {
        // A "\r\n" file that has only the shared [Printer] section.
        const QByteArray before(
            "[Zooming]\r\nMain=100\r\nProp=30\r\n"
            "[Default Font]\r\nName=Arial\r\nSize=10\r\nBold=0\r\nItalic=0\r\nUnderline=0\r\n"
            "Strikeout=0\r\nColor=0\r\n"
            "[Printer]\r\nTopMarginNudge=-40\r\nLeftMarginNudge=25\r\nVerticalSpacing=3\r\n"
            "HorizontalSpacing=-2\r\n"
            "[Hints]\r\nOn=1\r\n");
        write(before);
        Preferences p = loaded();
        for (const QString &printer : {QStringLiteral("QuillmarkPDF"), QStringLiteral("Office"), QString()})
            QCOMPARE(printOffsetsFor(printer), (PrintOffsets{-40, 25, 3, -2}));
        QVERIFY(GlobalPrinterOffsets.isEmpty());
        QVERIFY(!anyPrinterHasOwnOffsets(IniFileName()));
        SavePreferences(p, DefaultFont(p), defaultFontColor(p));
        // Saving adds no printer sections when there are none, and keeps the "\r\n" endings, so
        // the bytes are unchanged.
        QCOMPARE(contents(), before);
    }

    // A printer's own adjustments are written after [Printer], four keys each, in the order the
    // printers got them.
    void printerSectionsBytes() {
        // The globals are reset so adjustments from earlier slots do not reach the file.
        Preferences p;
        GlobalPrintOffsets = PrintOffsets{};
        GlobalPrinterOffsets.clear();
        setPrintOffsetsFor(QStringLiteral("Office"), PrintOffsets{1, -2, 3, -4});
        setPrintOffsetsFor(QStringLiteral("Label]Jet"), PrintOffsets{10, 0, 0, 5});
        // "office" matches Office without regard to case. The entry keeps its spelling and its
        // first place but takes the new values, so HorizontalSpacing becomes 40.
        setPrintOffsetsFor(QStringLiteral("office"), PrintOffsets{1, -2, 3, 40});  // the same printer
        SavePreferences(p, QFont(QStringLiteral("Arial"), 10), Qt::black);
        QCOMPARE(contents(),
                 QByteArray("[Zooming]\nMain=100\nProp=30\n"
                            "[Default Font]\nName=Arial\nSize=10\nBold=0\nItalic=0\nUnderline=0\n"
                            "Strikeout=0\nColor=0\n"
                            "[Printer]\nTopMarginNudge=0\nLeftMarginNudge=0\nVerticalSpacing=0\n"
                            "HorizontalSpacing=0\n"
                            "[Printer:Office]\nTopMarginNudge=1\nLeftMarginNudge=-2\nVerticalSpacing=3\n"
                            "HorizontalSpacing=40\n"
                            "[Printer:Label%5DJet]\nTopMarginNudge=10\nLeftMarginNudge=0\n"
                            "VerticalSpacing=0\nHorizontalSpacing=5\n"
                            "[Hints]\nOn=1\n"));
        // Reading the file back gives each printer the values it was given, with "%5D" decoded to
        // "]".
        loaded();
        QCOMPARE(printOffsetsFor(QStringLiteral("Label]Jet")), (PrintOffsets{10, 0, 0, 5}));
        QCOMPARE(printOffsetsFor(QStringLiteral("Office")), (PrintOffsets{1, -2, 3, 40}));
        // Clears the global so later slots start without printer sections.
        GlobalPrinterOffsets.clear();
    }

    // A damaged file with a thousand printer sections: the first 64 printers are kept, read in one
    // pass (a read per key would scan the file for each of them).
    void manyPrinterSectionsKeepTheFirst() {
        // Q0 to Q63 are the first 64 printers and are kept, so Q63 has Left 63. Q64 is dropped and
        // gets [Printer]'s {1, 0, 0, 0}, with keys absent from [Printer] reading as 0.
        QByteArray bytes = "[Printer]\nTopMarginNudge=1\n";
        for (int i = 0; i < 1000; ++i)
            bytes +=
                "[Printer:Q" + QByteArray::number(i) + "]\nLeftMarginNudge=" + QByteArray::number(i) + "\n";
        write(bytes);
        loaded();
        QCOMPARE(GlobalPrinterOffsets.size(), 64);
        QCOMPARE(printOffsetsFor(QStringLiteral("Q63")), (PrintOffsets{1, 63, 0, 0}));
        QCOMPARE(printOffsetsFor(QStringLiteral("Q64")), (PrintOffsets{1, 0, 0, 0}));
        GlobalPrinterOffsets.clear();
    }

    void refusedWriteRaises() {
        // The "gone" folder is never created, so the write fails.
        setProgramFolderForTesting(m_dir.filePath(QStringLiteral("gone")));
        Preferences p;
        QString message;
        // SavePreferences raises ProfileWriteError, and its message names the full path of the
        // ini.
        try {
            SavePreferences(p, QFont(QStringLiteral("Arial"), 10), Qt::black);
        } catch (const ProfileWriteError &error) {
            message = error.message();
        }
        QCOMPARE(message,
                 QStringLiteral("Unable to write to ") + m_dir.filePath(QStringLiteral("gone/QMKML.ini")));
        // The program folder is set back to the temporary directory after the failed save.
        setProgramFolderForTesting(m_dir.path());
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
