// qmktool: the command-line companion, built from the model targets alone.
//   qmktool layouts [FILE.LLO] [--all] [--search WORDS]
//                                          every layout: name, fields and description lines;
//                                          --all adds the user's and other programs' stocks
//   qmktool show FILE.QMK                  a document's layout and every label's plain text,
//                                          pictures and codes as [picture ...] and [TYPE: data]
//   qmktool new "LAYOUT NAME" OUT.QMK [--text N=TEXT]... [--picture N=FILE[,WIDTH]]...
//                                          [--code N=TYPE:DATA]... [--layouts FILE.LLO]
//                                          a new document on a catalogue layout, as New makes it
//   qmktool pdf FILE.QMK OUT.PDF [--labels L] [--copies N] [--nudge T,L,V,H]
//                                          what Print would put on paper, as a PDF
//   qmktool print FILE.QMK [--printer NAME] [--labels L] [--copies N] [--nudge T,L,V,H]
//                                          the same on a printer (default: the system's)
//   qmktool alignment "LAYOUT NAME" OUT.PDF | --printer NAME [--nudge T,L,V,H] [--layouts FILE.LLO]
//                                          a layout's alignment sheet, as a PDF or on a printer
//   qmktool merge TEMPLATE.QMK LIST OUT.PDF [--start N] [--copies N] [--nudge T,L,V,H] [--template N]
//                                          every sheet of an address list (CSV or vCards), as a PDF
// The catalogue defaults to the program's QMKML.LLO (beside this executable, or in
// ../share/quillmark/ when installed), the print offsets to the program's preferences file
// (beside it, or in the user's configuration folder when installed): those of the printer
// printed on, and for a PDF those of the default printer. Errors go to stderr with
// exit status 1; a wrong command line gives the usage and status 2.
//
// The PDF path loads no print system, no catalogue and no widgets: it reads the document and
// paints through the page renderer into a PDF writer. Printing needs the print system, which
// lives in a module (qmktool_print) that only printing loads, and a PDF only when some printer
// has adjustments of its own (the default printer's name then decides which apply).
#include "merge/AddressList.h"
#include "merge/MergeSheets.h"
#include "merge/MergeTemplate.h"
#include "platform/PrintOffsets.h"
#include "platform/ProgramFolder.h"
#include "richtext/LabelObjectFactory.h"
#include "richtext/RichText.h"
#include "richtext/RtfStorage.h"
#include "sheet/AlignmentSheet.h"
#include "sheet/FilerError.h"
#include "sheet/LayoutCatalogue.h"
#include "sheet/LayoutDescription.h"
#include "sheet/PageGlyphs.h"
#include "sheet/PageModel.h"
#include "sheet/PagePrinting.h"
#include "sheet/PageRenderer.h"
#include "stocks/StockCatalogue.h"
#include "tool/PrintModule.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLibrary>
#include <QTextStream>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

const char kUsage[] =
    "usage: qmktool layouts [FILE.LLO] [--all] [--search WORDS]\n"
    "       qmktool show FILE.QMK\n"
    "       qmktool new \"LAYOUT NAME\" OUT.QMK [--text N=TEXT]... [--picture N=FILE[,WIDTH]]...\n"
    "                   [--code N=TYPE:DATA]... [--layouts FILE.LLO]\n"
    "       qmktool pdf FILE.QMK OUT.PDF [--labels LIST] [--copies N] [--nudge TOP,LEFT,VSPACE,HSPACE]\n"
    "       qmktool print FILE.QMK [--printer NAME] [--labels LIST] [--copies N]\n"
    "                     [--nudge TOP,LEFT,VSPACE,HSPACE]\n"
    "       qmktool alignment \"LAYOUT NAME\" OUT.PDF|--printer NAME [--nudge TOP,LEFT,VSPACE,HSPACE]\n"
    "                     [--layouts FILE.LLO]\n"
    "       qmktool merge TEMPLATE.QMK LIST OUT.PDF [--start N] [--copies N]\n"
    "                     [--nudge TOP,LEFT,VSPACE,HSPACE] [--template N]\n"
    "       qmktool --help\n";

const char kHelp[] =
    "\n"
    "  layouts   each layout of the catalogue (default: QMKML.LLO beside qmktool); --all adds\n"
    "            the user's own layouts and other label programs' stocks, with their source;\n"
    "            --search WORDS lists those of them that Select Layout's search finds\n"
    "  show      a page's layout and every label's text\n"
    "  new       a new page on a catalogue layout, with --text N=TEXT for label N\n"
    "  pdf       what Print would put on paper, written to a PDF: the layout's paper size,\n"
    "            fonts embedded once, one page per copy\n"
    "  print     the same on a printer through the print system (default: the default printer);\n"
    "            the printer's paper is not changed, a different paper size is reported\n"
    "  alignment a layout's alignment sheet, for plain paper: every label's outline and writable\n"
    "            area, and scales at the first and last label to read the print's shift off\n"
    "            against a sheet of labels; to OUT.PDF (the layout's paper) or on a printer\n"
    "  merge     every sheet of an address list (CSV, or vCards) as a PDF: one row per label,\n"
    "            the first sheet from --start N (default 1), later sheets from label 1; the\n"
    "            label text is made from the page's first label holding fields such as {Name}\n"
    "            (or label --template N), else from every column of the row on a line of its own\n"
    "\n"
    "  --labels LIST   labels to print, numbered 1.. row by row as on the page: 1,5-7,30\n"
    "                  (default: all); empty labels print nothing\n"
    "  --copies N      pages, each with the same labels (default 1); for merge, the whole\n"
    "                  run of sheets this many times\n"
    "  --nudge T,L,V,H the four print offsets in thousandths of an inch: top margin, left\n"
    "                  margin, vertical spacing, horizontal spacing (default: the program's\n"
    "                  QMKML.ini, as the program would print: the printer's own section\n"
    "                  [Printer:NAME], else [Printer]; a PDF takes the default printer's)\n"
    "\n"
    "Exit status: 0 done, 1 failure (message on standard error), 2 wrong command line.\n";

struct UsageError {
    QString message;  // said before the usage, when there is more to say than the usage
};

// A subcommand's own options and arguments ("qmktool new ... --text 1=x"); anything it does not
// know is a wrong command line.
void parseSubcommand(QCommandLineParser &parser, const QStringList &args) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(QStringList{QStringLiteral("qmktool")} + args))
        throw UsageError();
}

QTextStream &out() {
    static QTextStream stream(stdout);
    return stream;
}

QString defaultCatalogue() {
    return layoutFileName();
}

void printFields(const TLabelLayoutRecord &layout) {
    for (int i = 0; i < TLabelLayoutRecord::kIntegerCount; ++i)
        out() << "  " << TLabelLayoutRecord::integerName(i) << " = " << layout.integer(i) << '\n';
}

void printLayout(const TLabelLayoutRecord &layout) {
    out() << layout.name() << '\n';
    printFields(layout);
}

int listLayouts(const QStringList &args) {
    QCommandLineParser parser;
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("Every source"));
    const QCommandLineOption search(QStringLiteral("search"), QStringLiteral("Search words"),
                                    QStringLiteral("WORDS"));
    parser.addOptions({all, search});
    parseSubcommand(parser, args);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        throw UsageError();
    PageModel page;
    LoadLLOFile(page, positional.isEmpty() ? defaultCatalogue() : positional[0]);
    const bool everySource = parser.isSet(all) || parser.isSet(search);
    StockCatalogue stocks;
    if (everySource)
        stocks.load(page, userLayoutFileName(), PeerStocks::defaultPlaces());
    // The description is that of the first entry of a name, as the Select Layout dialog shows
    // it. The first entries are found in one pass: a search per entry made a catalogue of a
    // hundred thousand layouts take many seconds.
    QHash<QByteArray, const TLabelLayoutRecord *> firstOfName;
    for (const TLabelLayoutRecord &layout : page.LayoutCatalogue()) {
        const QByteArray key = foldedLayoutName(layout.Description);
        if (!firstOfName.contains(key))
            firstOfName.insert(key, &layout);
    }
    const QList<int> shown = everySource ? stocks.search(parser.value(search)) : QList<int>();
    for (qsizetype i = 0; i < page.LayoutCatalogue().size(); ++i) {
        if (everySource && !std::binary_search(shown.begin(), shown.end(), int(i)))
            continue;
        const TLabelLayoutRecord &layout = page.LayoutCatalogue()[i];
        out() << layout.name() << '\n';
        if (everySource) {
            const LabelStock &stock = stocks.stocks()[i];
            out() << "  Source = " << stockSourceName(stock.source) << '\n';
            if (!stock.maker.isEmpty())
                out() << "  Maker = " << stock.maker << '\n';
            if (!stock.product.isEmpty())
                out() << "  Product = " << stock.product << '\n';
            if (!stock.aliases.isEmpty())
                out() << "  Aliases = " << stock.aliases.join(QStringLiteral(", ")) << '\n';
            if (!stock.file.isEmpty())
                out() << "  File = " << stock.file << '\n';
        }
        printFields(layout);
        for (const QString &line :
             describeLayoutRecord(*firstOfName.value(foldedLayoutName(layout.Description))))
            out() << "  " << line << '\n';
        out() << '\n';
    }
    return 0;
}

// A label's text line by line, each picture and code described in its place.
QStringList labelLines(const RichText &text) {
    QStringList lines;
    for (const Paragraph &paragraph : text.paragraphs) {
        QString line;
        for (const TextRun &run : paragraph.runs)
            line += run.object ? describeObject(*run.object) : run.text;
        lines.append(line);
    }
    return lines;
}

// "2.5", "0.5in", "12mm", "1.5cm" as twips; inches when no unit is given.
int parseWidthTwips(const QString &value) {
    QString number = value.trimmed().toLower();
    qreal perUnit = 1440;
    if (number.endsWith(QLatin1String("mm"))) {
        perUnit = 1440 / 25.4;
        number.chop(2);
    } else if (number.endsWith(QLatin1String("cm"))) {
        perUnit = 1440 / 2.54;
        number.chop(2);
    } else if (number.endsWith(QLatin1String("in"))) {
        number.chop(2);
    }
    bool ok = false;
    const qreal twips = number.trimmed().toDouble(&ok) * perUnit;
    if (!ok || !(twips >= 1) || twips > kMaxObjectTwips)
        throw FilerError(
            QStringLiteral("A picture's width wants a length such as 0.5in or 12mm, not \"%1\"").arg(value));
    return qRound(twips);
}

// "N=REST" of an option: the label number and the rest.
std::pair<int, QString> labelValue(const QString &option, const QString &value, const char *form) {
    const qsizetype equals = value.indexOf(QLatin1Char('='));
    bool ok = false;
    const int n = equals > 0 ? value.left(equals).toInt(&ok) : 0;
    if (!ok)
        throw UsageError{QStringLiteral("--%1 wants %2, not \"%3\"").arg(option, QLatin1String(form), value)};
    return {n, value.mid(equals + 1)};
}

int showDocument(const QStringList &args) {
    QCommandLineParser parser;
    parseSubcommand(parser, args);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        throw UsageError();
    PageModel page;
    page.LoadFromFile(positional[0]);
    printLayout(page.CurrentLayout());
    for (int n = 1; n <= page.LabelsPerPage(); ++n) {
        const QStringList lines = labelLines(page.LabelStorage(n)->RtfText());
        out() << "Label " << n << ':';
        for (qsizetype i = 0; i < lines.size(); ++i)
            out() << (i ? "\n\t" : " ") << lines[i];
        out() << '\n';
    }
    return 0;
}

int newDocument(const QStringList &args) {
    QCommandLineParser parser;
    const QCommandLineOption text(QStringLiteral("text"), QStringLiteral("Label N's text"),
                                  QStringLiteral("N=TEXT"));
    const QCommandLineOption layouts(QStringLiteral("layouts"), QStringLiteral("Layout file"),
                                     QStringLiteral("FILE.LLO"), defaultCatalogue());
    const QCommandLineOption picture(QStringLiteral("picture"), QStringLiteral("A picture in label N"),
                                     QStringLiteral("N=FILE[,WIDTH]"));
    const QCommandLineOption code(QStringLiteral("code"), QStringLiteral("A code in label N"),
                                  QStringLiteral("N=TYPE:DATA"));
    parser.addOptions({text, layouts, picture, code});
    parseSubcommand(parser, args);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        throw UsageError();
    const QString catalogue = parser.value(layouts);
    QList<std::pair<int, QString>> texts;
    for (const QString &value : parser.values(text)) {
        const qsizetype equals = value.indexOf(QLatin1Char('='));
        bool ok = false;
        const int n = equals > 0 ? value.left(equals).toInt(&ok) : 0;
        if (!ok)
            throw UsageError{QStringLiteral("--text wants N=TEXT, not \"%1\"").arg(value)};
        texts.append({n, value.mid(equals + 1)});
    }

    PageModel page;
    LoadLLOFile(page, catalogue);
    const QByteArray name = TLabelLayoutRecord::encodeName(positional[0]);
    if (!page.lastLayoutNamed(name))
        throw FilerError(QStringLiteral("No layout named \"%1\" in %2").arg(positional[0], catalogue));
    page.ClearAllLabels();
    page.ApplyLayout(name, false);
    CharFormat format;  // Arial 10 point, black
    format.family = QStringLiteral("Arial");
    format.halfPoints = 20;
    auto checkLabel = [&page](int n) {
        if (n < 1 || n > page.LabelsPerPage())
            throw UsageError{QStringLiteral("Label %1 does not exist: the layout has %2 labels")
                                 .arg(n)
                                 .arg(page.LabelsPerPage())};
    };
    for (const auto &[n, text] : texts) {
        checkLabel(n);
        page.LabelStorage(n)->setRtfText(RichText::fromPlainText(text, format));
    }
    // Pictures and codes each on a line of their own after the label's text, shrunk to fit the
    // writable area.
    const TLabelLayoutRecord &layout = page.CurrentLayout();
    auto addObject = [&](int n, LabelObject object) {
        checkLabel(n);
        fitObject(object, layout.writableWidthThou() * 1.44, layout.writableHeightThou() * 1.44);
        RichText content = page.LabelStorage(n)->RtfText();
        Paragraph line;
        line.markFormat = format;
        line.runs.append(TextRun{format, std::move(object)});
        if (content.IsEmpty())
            content.paragraphs.first() = line;
        else
            content.paragraphs.append(line);
        page.LabelStorage(n)->setRtfText(content);
    };
    for (const QString &value : parser.values(picture)) {
        const auto [n, rest] = labelValue(QStringLiteral("picture"), value, "N=FILE[,WIDTH]");
        QString file = rest;
        int widthTwips = 0;
        const qsizetype comma = rest.lastIndexOf(QLatin1Char(','));
        if (comma > 0 && !QFile::exists(rest)) {
            file = rest.left(comma);
            widthTwips = parseWidthTwips(rest.mid(comma + 1));
        }
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            throw FilerError(QStringLiteral("Cannot open file %1").arg(file));
        // Never more than a document may hold, whatever the file's size.
        const QByteArray bytes = in.read(kMaxDocumentPictureBytes + 1);
        QString error;
        std::optional<PictureData> made = bytes.size() > kMaxDocumentPictureBytes
                                              ? std::nullopt
                                              : pictureFromFile(bytes, widthTwips, &error);
        if (bytes.size() > kMaxDocumentPictureBytes)
            error = QStringLiteral("The picture is larger than the 6 MiB of pictures a document holds.");
        if (!made)
            throw FilerError(QStringLiteral("%1: %2").arg(file, error));
        addObject(n, LabelObject{*made});
    }
    for (const QString &value : parser.values(code)) {
        const auto [n, rest] = labelValue(QStringLiteral("code"), value, "N=TYPE:DATA");
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            throw UsageError{QStringLiteral("--code wants N=TYPE:DATA, not \"%1\"").arg(value)};
        QString error;
        std::optional<CodeField> made = makeCode(rest.left(colon), rest.mid(colon + 1), &error);
        if (!made)
            throw FilerError(QStringLiteral("Label %1: %2").arg(n).arg(error));
        addObject(n, LabelObject{*made});
    }
    qint64 stored = 0;
    for (int n = 1; n <= page.LabelsPerPage(); ++n)
        stored += pictureBytes(page.LabelStorage(n)->RtfText());
    if (stored > kMaxDocumentPictureBytes)
        throw FilerError(QStringLiteral("The labels' pictures come to %1 KiB, more than the 6 MiB a document "
                                        "holds (a picture in every label is stored in each).")
                             .arg(stored / 1024));
    page.SaveToFile(positional[1]);
    return 0;
}

// "1,5-7,30" against a page of `count` labels.
LabelCheckedFlags parseLabels(const QString &list, int count) {
    LabelCheckedFlags flags{};
    for (const QString &item : list.split(QLatin1Char(','))) {
        const QStringList ends = item.trimmed().split(QLatin1Char('-'));
        bool okFirst = false;
        bool okLast = false;
        const int first = ends.value(0).trimmed().toInt(&okFirst);
        const int last = ends.size() == 2 ? ends[1].trimmed().toInt(&okLast) : first;
        if (ends.size() > 2 || !okFirst || (ends.size() == 2 && !okLast) || last < first)
            throw UsageError{
                QStringLiteral("--labels wants label numbers and ranges such as 1,5-7,30, not \"%1\"")
                    .arg(list)};
        if (first < 1 || last > count)
            throw UsageError{QStringLiteral("label %1 is not on the page, which has labels 1 to %2")
                                 .arg(first < 1 ? first : last)
                                 .arg(count)};
        for (int n = first; n <= last; ++n)
            flags[std::size_t(n - 1)] = true;
    }
    return flags;
}

// --nudge T,L,V,H, when given.
std::optional<PrintOffsets> parseNudge(const QCommandLineParser &parser, const QCommandLineOption &nudge) {
    if (!parser.isSet(nudge))
        return std::nullopt;
    const QStringList parts = parser.value(nudge).split(QLatin1Char(','));
    std::int32_t values[4] = {};
    bool ok = parts.size() == 4;
    for (int k = 0; ok && k < 4; ++k)
        values[k] = parts[k].trimmed().toInt(&ok);
    if (!ok)
        throw UsageError{QStringLiteral("--nudge wants four whole numbers TOP,LEFT,VSPACE,HSPACE, not \"%1\"")
                             .arg(parser.value(nudge))};
    return PrintOffsets{values[0], values[1], values[2], values[3]};
}

// The print module, loaded on first use and kept for the run.
template <typename Function>
Function printModuleFunction(const char *symbol) {
    static QLibrary module(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qmktool_print")));
    const auto function = reinterpret_cast<Function>(module.resolve(symbol));
    if (!function)
        throw PrintError(QStringLiteral("The print module cannot be loaded: %1").arg(module.errorString()));
    return function;
}

// The adjustments the program would print with on the named printer (the default printer when
// empty). Which printer it is matters only when some printer has adjustments of its own, and only
// then is the print system asked for the default printer's name.
PrintOffsets preferenceOffsets(const QString &printer) {
    const QString ini = IniFileName();
    if (!anyPrinterHasOwnOffsets(ini))
        return loadPrintOffsets(ini);
    const QString name =
        printer.isEmpty() ? printModuleFunction<QmkToolDefaultPrinterFunction>(kQmkToolDefaultPrinterSymbol)()
                          : printer;
    return loadPrintOffsets(ini, name);
}

// The options pdf and print share, and the document they ask for with its selection set as the
// print command would set it; its print offsets are the --nudge values, or those of the printer
// used (preferenceOffsets).
struct PrintRequest {
    QStringList positional;
    QString printer;
    int copies = 1;
};

// Characters that would print as nothing are said once for the page, as a warning: the labels
// still print.
void warnMissingGlyphs(const PageModel &page) {
    const QString message = pageMissingGlyphsMessage(page);
    if (!message.isEmpty())
        QTextStream(stderr) << "qmktool: " << message << '\n';
}

PrintRequest preparePage(PageModel &page, const QStringList &args, bool toPrinter) {
    QCommandLineParser parser;
    const QCommandLineOption labels(QStringLiteral("labels"), QStringLiteral("Labels to print"),
                                    QStringLiteral("LIST"));
    const QCommandLineOption copies(QStringLiteral("copies"), QStringLiteral("Copies"), QStringLiteral("N"),
                                    QStringLiteral("1"));
    const QCommandLineOption nudge(QStringLiteral("nudge"), QStringLiteral("Print offsets"),
                                   QStringLiteral("TOP,LEFT,VSPACE,HSPACE"));
    const QCommandLineOption printer(QStringLiteral("printer"), QStringLiteral("Printer"),
                                     QStringLiteral("NAME"));
    parser.addOptions({labels, copies, nudge});
    if (toPrinter)
        parser.addOption(printer);
    parseSubcommand(parser, args);
    PrintRequest request;
    request.positional = parser.positionalArguments();
    if (request.positional.size() != (toPrinter ? 1 : 2))
        throw UsageError();
    bool ok = false;
    request.copies = parser.value(copies).toInt(&ok);
    if (!ok || request.copies < 1)
        throw UsageError{QStringLiteral("--copies wants a whole number of at least 1, not \"%1\"")
                             .arg(parser.value(copies))};
    const std::optional<PrintOffsets> offsets = parseNudge(parser, nudge);
    if (toPrinter)
        request.printer = parser.value(printer);

    page.LoadFromFile(request.positional[0]);
    warnMissingGlyphs(page);
    if (parser.isSet(labels))
        page.PrintSelection = parseLabels(parser.value(labels), page.LabelsPerPage());
    else
        page.PrintSelection.fill(true);
    page.JobOffsets = offsets ? *offsets : preferenceOffsets(request.printer);
    return request;
}

// A job the print system took, on standard output.
void reportSent(const QString &printer, int job) {
    QTextStream(stdout) << "qmktool: sent to "
                        << (printer.isEmpty() ? QStringLiteral("the default printer") : printer) << " as job "
                        << job << '\n';
}

int writePdf(const QStringList &args) {
    PageModel page;
    const PrintRequest request = preparePage(page, args, false);
    PageRenderer renderer;
    exportPdf(request.positional[1], renderer, page, request.copies);
    return 0;
}

int printPage(const QStringList &args) {
    PageModel page;
    const PrintRequest request = preparePage(page, args, true);
    const auto print = printModuleFunction<QmkToolPrintFunction>(kQmkToolPrintSymbol);
    QString warning;
    QString error;
    int job = 0;
    const bool printed = print(page, request.printer, request.copies,
                               QFileInfo(request.positional[0]).fileName(), job, warning, error);
    if (!warning.isEmpty())
        QTextStream(stderr) << "qmktool: " << warning << '\n';
    if (!printed)
        throw PrintError(error);
    reportSent(request.printer, job);
    return 0;
}

int alignmentSheet(const QStringList &args) {
    QCommandLineParser parser;
    const QCommandLineOption nudge(QStringLiteral("nudge"), QStringLiteral("Print offsets"),
                                   QStringLiteral("TOP,LEFT,VSPACE,HSPACE"));
    const QCommandLineOption printer(QStringLiteral("printer"), QStringLiteral("Printer"),
                                     QStringLiteral("NAME"));
    const QCommandLineOption layouts(QStringLiteral("layouts"), QStringLiteral("Layout file"),
                                     QStringLiteral("FILE.LLO"), defaultCatalogue());
    parser.addOptions({nudge, printer, layouts});
    parseSubcommand(parser, args);
    const QStringList positional = parser.positionalArguments();
    const bool toPrinter = parser.isSet(printer);
    if (positional.size() != (toPrinter ? 1 : 2))
        throw UsageError();
    const std::optional<PrintOffsets> given = parseNudge(parser, nudge);
    const QString catalogue = parser.value(layouts);
    PageModel page;
    LoadLLOFile(page, catalogue);
    const TLabelLayoutRecord *layout = page.lastLayoutNamed(TLabelLayoutRecord::encodeName(positional[0]));
    if (!layout)
        throw FilerError(QStringLiteral("No layout named \"%1\" in %2").arg(positional[0], catalogue));
    const PrintOffsets offsets = given ? *given : preferenceOffsets(parser.value(printer));
    if (!toPrinter) {
        exportAlignmentPdf(positional[1], *layout, offsets);
        return 0;
    }
    const auto print = printModuleFunction<QmkToolPrintAlignmentFunction>(kQmkToolPrintAlignmentSymbol);
    QString warning;
    QString error;
    int job = 0;
    const bool printed = print(*layout, offsets, parser.value(printer), job, warning, error);
    if (!warning.isEmpty())
        QTextStream(stderr) << "qmktool: " << warning << '\n';
    if (!printed)
        throw PrintError(error);
    reportSent(parser.value(printer), job);
    return 0;
}

// The page's label text for the merge: label `requested` when given, else the first label that
// holds a field, else every column on a line of its own in Arial 10 point (as the program's
// dialog offers for a label without fields).
MergeTemplate mergeTemplateOf(const PageModel &page, const AddressList &list, int requested) {
    if (const int n = templateLabelOf(page, requested); n > 0)
        return MergeTemplate(page.LabelStorage(n)->RtfText(), list.columns);
    QList<int> columns;
    for (int c = 0; c < list.columns.size(); ++c)
        columns.append(c);
    return MergeTemplate::fromColumns(columns, CharFormat{});
}

int mergeList(const QStringList &args) {
    QCommandLineParser parser;
    const QCommandLineOption start(QStringLiteral("start"), QStringLiteral("First label"),
                                   QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption copies(QStringLiteral("copies"), QStringLiteral("Copies"), QStringLiteral("N"),
                                    QStringLiteral("1"));
    const QCommandLineOption nudge(QStringLiteral("nudge"), QStringLiteral("Print offsets"),
                                   QStringLiteral("TOP,LEFT,VSPACE,HSPACE"));
    const QCommandLineOption templateLabel(QStringLiteral("template"), QStringLiteral("Template label"),
                                           QStringLiteral("N"));
    parser.addOptions({start, copies, nudge, templateLabel});
    parseSubcommand(parser, args);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 3)
        throw UsageError();
    auto number = [&parser](const QCommandLineOption &option, const char *what) {
        bool ok = false;
        const int value = parser.value(option).toInt(&ok);
        if (!ok || value < 1)
            throw UsageError{QStringLiteral("--%1 wants %2 of at least 1, not \"%3\"")
                                 .arg(option.names().first(), QLatin1String(what), parser.value(option))};
        return value;
    };
    MergeJob job;
    job.copies = number(copies, "a whole number");
    job.startLabel = number(start, "a label number");
    const int requested = parser.isSet(templateLabel) ? number(templateLabel, "a label number") : 0;
    // As a PDF of the page: the --nudge values, else the default printer's adjustments.
    const std::optional<PrintOffsets> given = parseNudge(parser, nudge);
    job.offsets = given ? *given : preferenceOffsets(QString());

    PageModel page;
    page.LoadFromFile(positional[0]);
    warnMissingGlyphs(page);
    for (const auto &[label, option] :
         {std::pair(job.startLabel, "--start"), std::pair(requested, "--template")})
        if (label > page.LabelsPerPage())
            throw UsageError{QStringLiteral("%1: label %2 is not on the page, which has labels 1 to %3")
                                 .arg(QLatin1String(option))
                                 .arg(label)
                                 .arg(page.LabelsPerPage())};
    QTextStream err(stderr);
    try {
        const AddressList list = readAddressListFile(positional[1]);
        for (const QString &note : list.notes)
            err << "qmktool: " << positional[1] << ": " << note << '\n';
        const MergeTemplate merge = mergeTemplateOf(page, list, requested);
        job.layout = page.CurrentLayout();
        job.merge = &merge;
        job.list = &list;
        // A code that cannot be drawn is never printed as something else: nothing is printed.
        const QStringList badCodes = rowsWithBadCodes(merge, list);
        for (const QString &problem : badCodes)
            err << "qmktool: " << positional[1] << ": " << problem << '\n';
        if (!badCodes.isEmpty())
            return 1;
        const MergeOutcome outcome = exportMergedSheetsPdf(positional[2], job);
        if (!outcome.rowsCut.isEmpty())
            err << "qmktool: " << notFittingMessage(outcome.rowsCut).chopped(1)
                << ": only the lines that fit are printed.\n";
        out() << outcome.sheets << (outcome.sheets == 1 ? " sheet, " : " sheets, ") << outcome.labels
              << (outcome.labels == 1 ? " label\n" : " labels\n");
    } catch (const AddressListError &error) {
        err << "qmktool: " << positional[1] << ": " << error.message() << '\n';
        return 1;
    } catch (const MergeError &error) {
        err << "qmktool: " << error.message() << '\n';
        return 1;
    }
    return 0;
}

// Qt notes on standard error that a headless session has no runtime folder, which is normal
// here and no concern of the tool's user; everything else Qt says passes.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    QTextStream(stderr) << qFormatLogMessage(type, context, message) << '\n';
}

}  // namespace

int main(int argc, char **argv) {
    // Painting text needs fonts, which need a GUI application; a headless platform keeps the
    // tool off any display and its start-up short.
    const bool paints = argc > 1 && (qstrcmp(argv[1], "pdf") == 0 || qstrcmp(argv[1], "print") == 0 ||
                                     qstrcmp(argv[1], "alignment") == 0 || qstrcmp(argv[1], "merge") == 0 ||
                                     qstrcmp(argv[1], "new") == 0);  // a new code draws its picture
    if (paints && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    const std::unique_ptr<QCoreApplication> app = paints ? std::make_unique<QGuiApplication>(argc, argv)
                                                         : std::make_unique<QCoreApplication>(argc, argv);
    // The first word names the command; the rest belongs to the command's own parser.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (!args.isEmpty() && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        QTextStream(stdout) << kUsage << kHelp;
        return 0;
    }
    try {
        if (args.isEmpty())
            throw UsageError();
        const QString command = args.takeFirst();
        int status = 0;
        if (command == QLatin1String("layouts"))
            status = listLayouts(args);
        else if (command == QLatin1String("show"))
            status = showDocument(args);
        else if (command == QLatin1String("new"))
            status = newDocument(args);
        else if (command == QLatin1String("pdf"))
            status = writePdf(args);
        else if (command == QLatin1String("print"))
            status = printPage(args);
        else if (command == QLatin1String("alignment"))
            status = alignmentSheet(args);
        else if (command == QLatin1String("merge"))
            status = mergeList(args);
        else
            throw UsageError();
        out().flush();
        return status;
    } catch (const UsageError &error) {
        out().flush();
        QTextStream err(stderr);
        if (!error.message.isEmpty())
            err << "qmktool: " << error.message << '\n';
        err << kUsage;
        return 2;
    } catch (const UserError &error) {
        out().flush();
        QTextStream(stderr) << "qmktool: " << error.message() << '\n';
        return 1;
    }
}
