// qmktool: the command-line companion, built from the model targets alone.
//   qmktool layouts [FILE.LLO]             every layout: name, fields and description lines
//   qmktool show FILE.QMK                  a document's layout and every label's plain text
//   qmktool new "LAYOUT NAME" OUT.QMK [--text N=TEXT]... [--layouts FILE.LLO]
//                                          a new document on a catalogue layout, as New makes it
// The catalogue defaults to the program's QMKML.LLO: beside this executable, or in
// ../share/quillmark/ when installed. Errors go to stderr with exit
// status 1; a wrong command line gives the usage and status 2.
#include "platform/ProgramFolder.h"
#include "richtext/RichText.h"
#include "richtext/RtfStorage.h"
#include "sheet/FilerError.h"
#include "sheet/LayoutCatalogue.h"
#include "sheet/LayoutDescription.h"
#include "sheet/PageModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QTextStream>

namespace {

const char kUsage[] =
    "usage: qmktool layouts [FILE.LLO]\n"
    "       qmktool show FILE.QMK\n"
    "       qmktool new \"LAYOUT NAME\" OUT.QMK [--text N=TEXT]... [--layouts FILE.LLO]\n"
    "       qmktool --help\n";

struct UsageError {};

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

void printLayout(const TLabelLayoutRecord &layout) {
    out() << layout.name() << '\n';
    for (int i = 0; i < TLabelLayoutRecord::kIntegerCount; ++i)
        out() << "  " << TLabelLayoutRecord::integerName(i) << " = " << layout.integer(i) << '\n';
}

int listLayouts(const QStringList &args) {
    QCommandLineParser parser;
    parseSubcommand(parser, args);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        throw UsageError();
    PageModel page;
    LoadLLOFile(page, positional.isEmpty() ? defaultCatalogue() : positional[0]);
    // The description is that of the first entry of a name, as the Select Layout dialog shows
    // it. The first entries are found in one pass: a search per entry made a catalogue of a
    // hundred thousand layouts take many seconds.
    QHash<QByteArray, const TLabelLayoutRecord *> firstOfName;
    for (const TLabelLayoutRecord &layout : page.LayoutCatalogue()) {
        const QByteArray key = foldedLayoutName(layout.Description);
        if (!firstOfName.contains(key))
            firstOfName.insert(key, &layout);
    }
    for (const TLabelLayoutRecord &layout : page.LayoutCatalogue()) {
        printLayout(layout);
        for (const QString &line :
             describeLayoutRecord(*firstOfName.value(foldedLayoutName(layout.Description))))
            out() << "  " << line << '\n';
        out() << '\n';
    }
    return 0;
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
        const QStringList lines = page.LabelStorage(n)->RtfText().toPlainText().split(QLatin1Char('\n'));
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
    parser.addOptions({text, layouts});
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
            throw FilerError(QStringLiteral("--text wants N=TEXT, not \"%1\"").arg(value));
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
    for (const auto &[n, text] : texts) {
        if (n < 1 || n > page.LabelsPerPage())
            throw FilerError(QStringLiteral("Label %1 does not exist: the layout has %2 labels")
                                 .arg(n)
                                 .arg(page.LabelsPerPage()));
        page.LabelStorage(n)->setRtfText(RichText::fromPlainText(text, format));
    }
    page.SaveToFile(positional[1]);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // The first word names the command; the rest belongs to the command's own parser.
    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        QTextStream(stdout) << kUsage;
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
        else
            throw UsageError();
        out().flush();
        return status;
    } catch (const UsageError &) {
        out().flush();
        QTextStream(stderr) << kUsage;
        return 2;
    } catch (const FilerError &error) {
        out().flush();
        QTextStream(stderr) << "qmktool: " << error.message() << '\n';
        return 1;
    }
}
