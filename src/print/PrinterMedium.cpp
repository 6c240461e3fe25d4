#include "print/PrinterMedium.h"

#include "sheet/RollLabel.h"

#include "sheet/LayoutRecord.h"
#include "sheet/PagePrinting.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

// The PPD interface is the one that names a driver's media on a queue made from a PPD; libcups
// marks it deprecated in favour of the IPP media list, which such queues fill from the same file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/cups.h>
#include <cups/ppd.h>

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

// Sizes that differ by less than this are one size: points and millimetres do not convert
// exactly.
constexpr double kRoundingMm = 0.01;

}  // namespace

std::optional<NamedMedium> mediumOfSize(const QList<NamedMedium> &media, QSizeF pageMm) {
    std::optional<NamedMedium> best;
    double bestOffMm = kSameMediumMm;
    for (const NamedMedium &medium : media) {
        const double w = medium.sizePt.width() * kMmPerPoint;
        const double h = medium.sizePt.height() * kMmPerPoint;
        const double offMm = std::min(std::max(std::abs(w - pageMm.width()), std::abs(h - pageMm.height())),
                                      std::max(std::abs(w - pageMm.height()), std::abs(h - pageMm.width())));
        // Strictly closer than the best so far: of several of one size, the first listed.
        if (offMm <= kSameMediumMm + kRoundingMm && (!best || offMm < bestOffMm - kRoundingMm)) {
            best = medium;
            bestOffMm = offMm;
        }
    }
    return best;
}

QList<NamedMedium> ppdMedia(const QString &ppdPath) {
    QList<NamedMedium> media;
    ppd_file_t *ppd = ppdOpenFile(QFile::encodeName(ppdPath).constData());
    if (!ppd)
        return media;
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t &size = ppd->sizes[i];
        // "Custom" stands for the driver's custom size, no medium of its own.
        if (size.width > 0 && size.length > 0 && qstrcmp(size.name, "Custom") != 0)
            media.append(NamedMedium{QByteArray(size.name), QSizeF(size.width, size.length)});
    }
    ppdClose(ppd);
    return media;
}

QList<NamedMedium> queueMedia(const QString &queue) {
    const QByteArray name = queue.toUtf8();
    if (name.isEmpty())
        return {};
    // A temporary copy of the queue's PPD, removed once read.
    const char *path = cupsGetPPD2(CUPS_HTTP_DEFAULT, name.constData());
    if (!path)
        return {};
    const QString file = QFile::decodeName(path);
    QList<NamedMedium> media = ppdMedia(file);
    QFile::remove(file);
    return media;
}

#pragma GCC diagnostic pop

bool chooseLayoutMedium(QPrinter &printer, const TLabelLayoutRecord &layout) {
    // A sheet of labels is printed on the paper the person set the printer to: a sheet layout
    // never changes it (a mismatch is asked about instead). Only a roll label printer's medium,
    // which the person cannot see in a tray, is chosen by the label's size.
    if (!RollLabel::isRollLabel(layout))
        return false;
    const std::optional<QPageLayout> paper = layoutPaper(layout);
    if (!paper || printer.outputFormat() != QPrinter::NativeFormat)
        return false;
    const QSizeF pageMm = paper->fullRect(QPageLayout::Millimeter).size();
    const std::optional<NamedMedium> medium = mediumOfSize(queueMedia(printer.printerName()), pageMm);
    if (!medium)
        return false;
    // Qt's own entry for the medium carries the driver's keyword as its key, which the job
    // sends as its media; a size Qt does not list is given by its dimensions.
    QPageSize size(medium->sizePt, QPageSize::Point, QString::fromUtf8(medium->name), QPageSize::ExactMatch);
    for (const QPageSize &listed : QPrinterInfo(printer).supportedPageSizes())
        if (listed.key().toUtf8() == medium->name)
            size = listed;
    const QSizeF sizePt = size.size(QPageSize::Point);
    const bool wide = pageMm.width() > pageMm.height();
    const QPageLayout::Orientation orientation =
        (sizePt.width() > sizePt.height()) == wide || sizePt.width() == sizePt.height()
            ? QPageLayout::Portrait
            : QPageLayout::Landscape;
    return printer.setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0)));
}
