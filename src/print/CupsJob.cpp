/*
 * Turns a label print into one CUPS job. printThroughCups paints the pages into an in-memory PDF
 * at the printer's paper and resolution. It then takes the options chosen in the print dialog,
 * minus those that would move or rescale labels, and adds the label job's fixed options.
 * submitPdfJob streams the PDF to the queue. A printer writing to a PDF file skips CUPS and is
 * painted on directly.
 */
#include "print/CupsJob.h"

#include "sheet/PagePrinting.h"

#include <cups/cups.h>
#include <QBuffer>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QSet>
#include <memory>

namespace {

// Qt keeps the print dialog's print-system options (name, value, name, value, ...) under this
// engine property.
constexpr auto kCupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Options that move, turn, scale, repeat or drop the labels, or choose the paper: a label job
// sets them itself.
const QSet<QByteArray> &placementNames() {
    // Names are compared as exact byte strings, so an option name that differs only in case passes
    // through.
    static const QSet<QByteArray> names{
        "media",
        "PageSize",
        "PageRegion",
        "number-up",
        "number-up-layout",
        "fit-to-page",
        "print-scaling",
        "scaling",
        "natural-scaling",
        "ppi",
        "position",
        "page-ranges",
        "page-set",
        "mirror",
        "MirrorPrint",
        "sides",
        "Duplex",
        "orientation-requested",
        "landscape",
        "copies",
        "Collate",
        "multiple-document-handling",
        "page-border",
        "outputorder",
    };
    return names;
}

QString lastCupsError(const QString &queue) {
    const QString reason = QString::fromUtf8(cupsLastErrorString()).trimmed();
    // An empty reason from libcups becomes a fixed text, so the message never ends in a bare
    // colon.
    return QStringLiteral("The printer \"%1\" did not take the job: %2")
        .arg(queue, reason.isEmpty() ? QStringLiteral("no answer from the print system") : reason);
}

// The options as libcups holds them; freed with the holder.
struct CupsOptionArray {
    int count = 0;
    cups_option_t *options = nullptr;
    // cupsAddOption can reallocate the array, so count and options are replaced on every add.
    explicit CupsOptionArray(const CupsOptions &list) {
        for (const auto &option : list)
            count = cupsAddOption(option.first.constData(), option.second.constData(), count, &options);
    }
    ~CupsOptionArray() { cupsFreeOptions(count, options); }
    CupsOptionArray(const CupsOptionArray &) = delete;
    CupsOptionArray &operator=(const CupsOptionArray &) = delete;
};

}  // namespace

CupsOptions labelJobOptions(const LabelJobSettings &settings) {
    CupsOptions options;
    const auto set = [&](const char *name, const QByteArray &value) {
        options.append({QByteArray(name), value});
    };
    // The paper goes by its Qt page-size key, and the page range covers every painted page, at
    // least one: 3 pages give "1-3", 0 pages give "1-1".
    const QPageSize size = settings.paper.pageSize();
    set("media", size.key().toUtf8());
    set("number-up", "1");
    set("fit-to-page", "false");
    set("print-scaling", "none");
    set("page-ranges", QByteArray("1-") + QByteArray::number(qMax(1, settings.pages)));
    set("page-set", "all");
    set("mirror", "false");
    set("sides", "one-sided");
    // 3: the page as drawn. A page drawn in landscape is already landscape-shaped, and the
    // filters lay it on the media without scaling.
    set("orientation-requested", "3");
    set("copies", "1");
    // No resolution option is set when the printer reported none; the PDF then uses 1200 dpi.
    if (settings.dpi > 0)
        set("printer-resolution", QByteArray::number(settings.dpi) + "dpi");
    return options;
}

CupsOptions personalOptions(const QPrinter &printer) {
    CupsOptions options;
    const QStringList pairs = printer.printEngine()->property(kCupsOptionsProperty).toStringList();
    // The list alternates names and values. An odd last entry without a value is dropped, as is
    // any pair with an empty name.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        const QByteArray name = pairs[i].toUtf8();
        if (!name.isEmpty() && !placementNames().contains(name))
            options.append(qMakePair(name, pairs[i + 1].toUtf8()));
    }
    return options;
}

int submitPdfJob(const QString &queue, const QString &title, const QByteArray &pdf,
                 const CupsOptions &options) {
    const QByteArray name = queue.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const CupsOptionArray array(options);
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), array.count, array.options);
    // A job id of zero or less means the queue refused the job, so nothing is left to cancel.
    if (job <= 0)
        throw PrintError(lastCupsError(queue));
    const auto cancel = [&] { cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0); };
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_PDF,
                          1) != HTTP_STATUS_CONTINUE) {
        // The error text is captured before cancelling, since the cancel request would replace
        // libcups' last error.
        const PrintError error(lastCupsError(queue));
        cancel();
        throw error;
    }
    // The PDF is sent in 64 KiB pieces, so a 150 KiB PDF goes as 64, 64 and 22. An empty PDF sends
    // nothing and goes straight to finishing.
    constexpr qsizetype kChunk = 64 * 1024;
    for (qsizetype at = 0; at < pdf.size(); at += kChunk) {
        const qsizetype length = qMin(kChunk, pdf.size() - at);
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData() + at, size_t(length)) !=
            HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
            const PrintError error(lastCupsError(queue));
            cancel();
            throw error;
        }
    }
    // Any status above the last successful IPP status is a failure.
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) > IPP_STATUS_OK_CONFLICTING) {
        const PrintError error(lastCupsError(queue));
        cancel();
        throw error;
    }
    return job;
}

int printThroughCups(QPrinter &printer, const QString &title,
                     const std::function<int(QPagedPaintDevice &device)> &paint) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // A printer object writing a PDF file, no print system: painted on directly, the whole
        // paper its canvas as for a job sent to CUPS.
        printer.setFullPage(true);
        printer.setCopyCount(1);
        printer.setDocName(title);
        paint(printer);
        if (printer.printerState() == QPrinter::Error)
            throw PrintError(QStringLiteral("The PDF file could not be written."));
        // No CUPS job exists for a PDF file, so the id returned is 0.
        return 0;
    }
    if (!printer.isValid() || printer.printerName().isEmpty())
        throw PrintError(QStringLiteral("The printer \"%1\" is not available.").arg(printer.printerName()));
    LabelJobSettings settings;
    // The whole paper is the canvas, its origin the paper's corner, as in an export.
    settings.paper = QPageLayout(printer.pageLayout().pageSize(), printer.pageLayout().orientation(),
                                 QMarginsF(0, 0, 0, 0));
    settings.dpi = printer.resolution();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The writer exists only in this block, so it is gone before the buffer's bytes are handed
        // to CUPS.
        QPdfWriter writer(&pdf);
        writer.setCreator(QStringLiteral("Quillmark"));
        writer.setTitle(title);
        writer.setResolution(settings.dpi > 0 ? settings.dpi : 1200);
        if (!writer.setPageLayout(settings.paper))
            throw PrintError(QStringLiteral("The PDF writer refused the printer's paper."));
        settings.pages = paint(writer);
    }
    // The person's options come first and the label options after. cupsAddOption replaces a
    // repeated name's value, so where a name appears in both lists, the label job's value is the
    // one kept.
    CupsOptions options = personalOptions(printer);
    options += labelJobOptions(settings);
    return submitPdfJob(printer.printerName(), title, pdf.data(), options);
}
