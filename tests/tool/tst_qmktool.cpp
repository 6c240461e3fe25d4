// qmktool run as a process: listing the shipped catalogue, making a document and showing it,
// the print adjustments its PDF takes from the preferences file, the alignment sheet, and its
// errors.
#include "PdfWords.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one run. Status stays -1 when the process does not finish in time or does not exit
// normally, so neither passes for an exit code.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Starts the tool with these arguments and environment and waits up to 30 seconds. The path and
// environment can be swapped for a copied program or extra variables.
Run qmktool(const QStringList &args, const QString &tool = QStringLiteral(QM_PROGRAM_DIR "/qmktool"),
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(tool, args);
    Run run;
    if (!process.waitForFinished(30000))
        return run;
    // A crash gives -1 instead of an exit code, since QProcess reports exit codes only for normal
    // exits.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace

class TestQmkTool : public QObject {
    Q_OBJECT
private slots:
    void layoutsListsTheShippedCatalogue();
    void layoutsAllAndSearch_data();
    void layoutsAllAndSearch();
    void newThenShow();
    void newDocumentMatchesTheLayoutFile();
    void errors_data();
    void errors();
    void labelNumbersOffThePageAreWrongCommandLines();
    void pdfTakesThePreferencesAdjustments();
    void alignmentSheetAsPdf();
};

// Indented lines are a layout's fields, under its unindented name. Each layout prints one Number
// Down line, so counting them counts the 62 layouts.
void TestQmkTool::layoutsListsTheShippedCatalogue() {
    const Run run = qmktool({"layouts"});
    QCOMPARE(run.status, 0);
    QVERIFY(run.err.isEmpty());
    const QStringList lines = run.out.split('\n');
    QCOMPARE(lines.first(), QStringLiteral("Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)"));
    // The same width appears twice: as raw thousandths, and in inches rounded to two places, so
    // 2625 shows as 2.63.
    QVERIFY(lines.contains("  LabelWidth = 2625"));
    QVERIFY(lines.contains("  Number Across  :  3"));
    QVERIFY(lines.contains("  Label Width  :  2.63 inches"));
    QVERIFY(lines.contains("  Paper Size  :  Letter"));
    QVERIFY(lines.contains("  Paper Size  :  A4"));
    QCOMPARE(run.out.count("  Number Down  :  "), 62);  // one description per layout of the table

    // Naming the shipped file explicitly must print exactly what the default gives.
    const Run explicitFile = qmktool({"layouts", QStringLiteral(QM_PROGRAM_DIR "/QMKML.LLO")});
    QCOMPARE(explicitFile.out, run.out);
}

void TestQmkTool::layoutsAllAndSearch_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("names");  // "..." stands for the shipped catalogue's 62
    const QString program = QStringLiteral("Address 2 1/2 x 1 1/2 in, 21 per sheet, A4 (L7160)");
    const QString libreOffice = QStringLiteral("Avery A4 L7160 Address, 63.5 x 38.1 mm, 21 per sheet, A4");
    // The file's second stock, 4207 Price Marking, is expected in none of these lists.
    QTest::newRow("every source, the catalogue first")
        << QStringList{QStringLiteral("--all")} << QStringList{QStringLiteral("..."), libreOffice};
    // Search ignores case here: l7160 finds both the program's layout and the LibreOffice stock.
    QTest::newRow("search by number") << QStringList{QStringLiteral("--search"), QStringLiteral("l7160")}
                                      << QStringList{program, libreOffice};
    // The program's inch layout matches a size in millimetres, because 2 1/2 in is 63.5 mm and 1
    // 1/2 in is 38.1 mm.
    QTest::newRow("search by size in mm")
        << QStringList{QStringLiteral("--search"), QStringLiteral("63.5 x 38.1 mm")}
        << QStringList{program, libreOffice};
    // The --search=TEXT form works too. The maker's name matches only the LibreOffice stock.
    QTest::newRow("search by maker") << QStringList{QStringLiteral("--search=avery")}
                                     << QStringList{libreOffice};
    // A search with no match still exits 0 and lists no names.
    QTest::newRow("search finding nothing")
        << QStringList{QStringLiteral("--search"), QStringLiteral("zebra")} << QStringList{};
}

void TestQmkTool::layoutsAllAndSearch() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile labels(dir.filePath(QStringLiteral("labels.xml")));
    QVERIFY(labels.open(QIODevice::WriteOnly));
    // A LibreOffice labels file written to a temporary folder and reached through
    // QM_LIBREOFFICE_LABELS, so the listed LibreOffice stocks are the ones written here.
    labels.write(
        "<manufacturers><manufacturer name=\"Avery A4\"><label id=\"L1\"><name>L7160 Address</name>"
        "<measure>S;6604;3810;6350;3810;720;1515;3;7;21000;29700</measure></label>"
        "<label id=\"L2\"><name>4207 Price Marking</name>"
        "<measure>C;2600;1200;2200;1200;0;0;1;1;2600;1200</measure></label></manufacturer></manufacturers>");
    labels.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QM_LIBREOFFICE_LABELS"), labels.fileName());
    const QString catalogue = QStringLiteral(QM_PROGRAM_DIR "/QMKML.LLO");
    const Run run = qmktool(QStringList{QStringLiteral("layouts"), catalogue} + options,
                            QStringLiteral(QM_PROGRAM_DIR "/qmktool"), environment);
    QCOMPARE(run.status, 0);

    // Layout names are the non-empty lines that do not start with a space.
    auto namesIn = [](const QString &out) {
        QStringList found;
        for (const QString &line : out.split(u'\n'))
            if (!line.isEmpty() && !line.startsWith(u' '))
                found.append(line);
        return found;
    };
    QStringList listed = namesIn(run.out);
    if (names.value(0) == QStringLiteral("...")) {
        // The catalogue first, as it stands; layouts a person made beside the program may
        // follow it (they are the user's, not the test's), then the other programs' stocks.
        const QStringList shipped = namesIn(qmktool({QStringLiteral("layouts"), catalogue},
                                                    QStringLiteral(QM_PROGRAM_DIR "/qmktool"), environment)
                                                .out);
        // A plain listing of the same catalogue gives the 62 shipped names, which must open the
        // longer listing unchanged.
        QCOMPARE(shipped.size(), 62);
        QCOMPARE(listed.mid(0, 62), shipped);
        // Only the last name is kept, which skips any user layouts in between, and it is compared
        // with the rest of the expected list.
        listed = listed.mid(listed.size() - 1);
        names.removeFirst();
    }
    QCOMPARE(listed, names);
    // The fields after the stock's name must begin with source, maker, product and file, then
    // LabelWidth. 2500 thousandths is the 63.5 mm width.
    if (names.contains(QStringLiteral("Avery A4 L7160 Address, 63.5 x 38.1 mm, 21 per sheet, A4"))) {
        // The source and the maker's fields, then the layout's own.
        const QString block = run.out.section(QStringLiteral("Avery A4 L7160 Address"), 1);
        QVERIFY2(
            block.contains(
                QStringLiteral("\n  Source = LibreOffice\n  Maker = Avery A4\n  Product = L7160\n  File = ") +
                labels.fileName() + QStringLiteral("\n  LabelWidth = 2500\n")),
            qPrintable(block));
    }
}

// The layout name is given in other case and is still found. A --text value is everything after
// its first =, so 30=Last=label keeps its second =.
void TestQmkTool::newThenShow() {
    QTemporaryDir dir;
    const QString path = dir.filePath("LF000000.QMK");
    const Run made = qmktool({"new", "address 2 5/8 X 1 IN, 30 PER SHEET, LETTER (5160)", path, "--text",
                              "1=Ms J. Doe\n12 High Street", "--text", "30=Last=label"});
    QCOMPARE(made.status, 0);
    QVERIFY2(made.err.isEmpty(), qPrintable(made.err));

    const Run shown = qmktool({"show", path});
    QCOMPARE(shown.status, 0);
    const QStringList lines = shown.out.split('\n');
    QCOMPARE(lines.first(), QStringLiteral("Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)"));
    QVERIFY(lines.contains("  NumberAcross = 3"));
    QVERIFY(lines.contains("Label 1: Ms J. Doe"));
    // A line break in the text shows as a tab-indented second line under Label 1.
    QVERIFY(lines.contains("\t12 High Street"));
    // A label given no text is still listed, with nothing after the colon, and numbering stops at
    // the page's 30.
    QVERIFY(lines.contains("Label 2: "));
    QVERIFY(lines.contains("Label 30: Last=label"));
    QVERIFY(!shown.out.contains("Label 31"));
}

void TestQmkTool::newDocumentMatchesTheLayoutFile() {
    // A new page of 30 empty labels: header, layout list, 30 records of 23 bytes.
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.QMK");
    QCOMPARE(qmktool({"new", "Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)", path}).status, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray name = "Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)";
    // Eight fixed bytes come first, then a length byte and the layout's name. This name has 49
    // characters, so 58 bytes are compared.
    QCOMPARE(bytes.left(9 + name.size()),
             QByteArray::fromHex("01 02 01 02 21 00 01 06") + char(name.size()) + name);
    QVERIFY(bytes.endsWith(QByteArray::fromHex("00 00 00")));
    // Each of the 30 labels stores its own rich-text stream, so the stream's name appears once per
    // label.
    QCOMPARE(bytes.count("TPF0\x0dTWPRtfStorage"), 30);
}

// Command-line mistakes exit 2 and failures while doing the work exit 1. Each message is matched
// as the start of stderr.
void TestQmkTool::errors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Every case that could write uses this one path, and errors() checks that it was never
    // created.
    const QString out = QDir::temp().filePath("qmktool-never-written.QMK");
    const QString layout = "Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)";
    QTest::newRow("no command") << QStringList{} << 2 << "usage: qmktool";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "usage: qmktool";
    QTest::newRow("show without a file") << QStringList{"show"} << 2 << "usage: qmktool";
    QTest::newRow("unknown option") << QStringList{"show", "x.QMK", "--frobnicate"} << 2 << "usage: qmktool";
    QTest::newRow("show a missing file")
        << QStringList{"show", "/nonexistent/x.QMK"} << 1 << "qmktool: Cannot open file /nonexistent/x.QMK";
    // A layout file is not a document, so show rejects its format.
    QTest::newRow("show a layout file") << QStringList{"show", QStringLiteral(QM_PROGRAM_DIR "/QMKML.LLO")}
                                        << 1 << "qmktool: Invalid stream format";
    QTest::newRow("layouts from a missing file") << QStringList{"layouts", "/nonexistent/QMKML.LLO"} << 1
                                                 << "qmktool: Cannot open file /nonexistent/QMKML.LLO";
    QTest::newRow("unknown layout") << QStringList{"new", "No such stock", out} << 1
                                    << "qmktool: No layout named \"No such stock\"";
    // A label number past the page counts as a command-line mistake, status 2, even though the
    // layout must be read to know it.
    QTest::newRow("label beyond the page")
        << QStringList{"new", layout, out, "--text", "31=x"} << 2 << "qmktool: Label 31 does not exist";
    QTest::newRow("text without a number")
        << QStringList{"new", layout, out, "--text", "hello"} << 2 << "qmktool: --text wants N=TEXT";
    QTest::newRow("folder missing for the output") << QStringList{"new", layout, "/nonexistent/out.QMK"} << 1
                                                   << "qmktool: Cannot create file /nonexistent/out.QMK";
    QTest::newRow("alignment without an output") << QStringList{"alignment", layout} << 2 << "usage: qmktool";
    // An alignment sheet goes either to a file or to a printer, so naming both is a usage error.
    QTest::newRow("alignment to a file and a printer")
        << QStringList{"alignment", layout, out, "--printer", "Office"} << 2 << "usage: qmktool";
    // --nudge takes four numbers. Two get a message of their own instead of the usage text.
    QTest::newRow("alignment with a short nudge")
        << QStringList{"alignment", layout, out, "--nudge", "1,2"} << 2 << "qmktool: --nudge wants four";
    QTest::newRow("alignment of an unknown layout") << QStringList{"alignment", "No such stock", out} << 1
                                                    << "qmktool: No layout named \"No such stock\"";
    QTest::newRow("alignment into a missing folder")
        << QStringList{"alignment", layout, "/nonexistent/a.pdf"} << 1 << "qmktool: Cannot create file";
}

void TestQmkTool::errors() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run run = qmktool(args);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    // No case leaves the output behind, not even one that gets as far as finding the layout.
    QVERIFY(!QFile::exists(QDir::temp().filePath("qmktool-never-written.QMK")));
}

namespace {

// qmktool and the catalogue in a folder of their own, where it keeps its preferences file, and
// without the print module: what needs no printer must not need it.
struct ToolFolder {
    QTemporaryDir dir;
    QString tool;
    ToolFolder() {
        // The tool is copied with its permissions so that the copy stays executable. The catalogue
        // beside it is what a plain layouts command would list.
        tool = dir.filePath(QStringLiteral("qmktool"));
        QFile::copy(QStringLiteral(QM_PROGRAM_DIR "/qmktool"), tool);
        QFile::setPermissions(tool, QFile::permissions(QStringLiteral(QM_PROGRAM_DIR "/qmktool")));
        QFile::copy(QStringLiteral(QM_PROGRAM_DIR "/QMKML.LLO"), dir.filePath(QStringLiteral("QMKML.LLO")));
    }
    // Writes QMKML.ini next to the copied tool, replacing its contents. The file closes at the end
    // of this call, before the next run reads it.
    void preferences(const QByteArray &bytes) {
        QFile file(dir.filePath(QStringLiteral("QMKML.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Top-left corner of the first word's box, or (-1, -1) when the PDF cannot be read or holds no
// words.
QPointF firstWord(const QString &pdf) {
    const PdfText text = readPdfWords(pdf);
    return text.ok && !text.words.isEmpty() ? text.words.first().box.topLeft() : QPointF(-1, -1);
}

}  // namespace

// A label number the page does not have is the same mistake in every subcommand: a wrong
// command line, status 2, and nothing written.
void TestQmkTool::labelNumbersOffThePageAreWrongCommandLines() {
    // The same number, 31, is refused by both new and pdf on a page of 30. Each exits with status
    // 2 and writes no file.
    QTemporaryDir dir;
    const QString qmk = dir.filePath(QStringLiteral("page.QMK"));
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    const QString layout = QStringLiteral("Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)");
    Run run = qmktool({"new", layout, qmk, "--text", "31=x"});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.startsWith("qmktool: Label 31 does not exist"), qPrintable(run.err));
    QVERIFY(!QFile::exists(qmk));
    // A valid page is made first, so that pdf fails for the label number alone.
    QCOMPARE(qmktool({"new", layout, qmk, "--text", "30=x"}).status, 0);
    run = qmktool({"pdf", qmk, pdf, "--labels", "31"});
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.startsWith("qmktool: label 31 is not on the page"), qPrintable(run.err));
    QVERIFY(!QFile::exists(pdf));
}

// The PDF takes the [Printer] adjustments of a file that gives no printer its own, without asking
// the print system which printer is the default; once a printer has its own, the default
// printer's name matters and the print module is needed to ask for it.
void TestQmkTool::pdfTakesThePreferencesAdjustments() {
    // The tool runs from the folder copy, so it reads the preferences written there and finds no
    // print module.
    ToolFolder folder;
    const QString qmk = folder.dir.filePath(QStringLiteral("page.QMK"));
    const QString layout = QStringLiteral("Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)");
    QCOMPARE(qmktool({"new", layout, qmk, "--text", "1=Hello"}, folder.tool).status, 0);
    folder.preferences(
        "[Printer]\r\nTopMarginNudge=100\r\nLeftMarginNudge=-50\r\nVerticalSpacing=0\r\n"
        "HorizontalSpacing=0\r\n");
    const QString plain = folder.dir.filePath(QStringLiteral("plain.pdf"));
    const QString adjusted = folder.dir.filePath(QStringLiteral("adjusted.pdf"));
    // Explicit zero nudges take the place of the file's, giving the unadjusted position to measure
    // from.
    Run run = qmktool({"pdf", qmk, plain, "--nudge", "0,0,0,0"}, folder.tool);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    run = qmktool({"pdf", qmk, adjusted}, folder.tool);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // 0.1 inch down and 0.05 left: 7.2 and -3.6 points.
    const QPointF moved = firstWord(adjusted) - firstWord(plain);
    // y grows downward in these word boxes, so 0.1 in down is +7.2. Both axes allow 0.1 point.
    QVERIFY2(qAbs(moved.x() + 3.6) < 0.1 && qAbs(moved.y() - 7.2) < 0.1,
             qPrintable(QStringLiteral("moved (%1, %2)").arg(moved.x()).arg(moved.y())));

    // Once a printer has a section of its own, the default printer's name must be asked for.
    // Without the print module that fails with status 1.
    folder.preferences("[Printer]\r\nTopMarginNudge=100\r\n[Printer:Office]\r\nTopMarginNudge=5\r\n");
    run = qmktool({"pdf", qmk, adjusted}, folder.tool);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("qmktool: The print module cannot be loaded")),
             qPrintable(run.err));
    // Given adjustments need no printer.
    run = qmktool({"pdf", qmk, adjusted, "--nudge", "0,0,0,0"}, folder.tool);
    QVERIFY2(run.status == 0, qPrintable(run.err));
}

// The 5161 sheet with nudges top 10, left -20, vertical 3 and horizontal 0 must come out as one
// Letter page: 612 by 792 points, which is 8.5 by 11 in at 72 points per inch.
void TestQmkTool::alignmentSheetAsPdf() {
    ToolFolder folder;
    const QString pdf = folder.dir.filePath(QStringLiteral("sheet.pdf"));
    const Run run =
        qmktool({"alignment", "Address 4 x 1 in, 20 per sheet, Letter (5161)", pdf, "--nudge", "10,-20,3,0"},
                folder.tool);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const PdfText text = readPdfWords(pdf);
    QVERIFY2(text.ok, qPrintable(text.error));
    QCOMPARE(text.pages.size(), 1);
    QCOMPARE(text.pages[0].toSize(), QSize(612, 792));
    QStringList words;
    for (const PdfWord &word : text.words)
        words << word.text;
    const QString said = words.join(QLatin1Char(' '));
    QVERIFY2(said.contains(
                 QStringLiteral("Alignment sheet: Address 4 x 1 in, 20 per sheet, Letter (5161) \u2014 PDF")),
             qPrintable(said));
    // The nudges are echoed with their signs, zero without one, in the order --nudge takes them.
    QVERIFY2(said.contains(QStringLiteral("top +10, left -20, vertical spacing +3, horizontal spacing 0")),
             qPrintable(said));
}

// No GUI application is built, because each test runs the tool as a separate process.
QTEST_GUILESS_MAIN(TestQmkTool)
#include "tst_qmktool.moc"
