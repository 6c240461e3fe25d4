#pragma once
// A region of a PDF page rendered by poppler's pdftoppm into a grey image, and the dark runs
// along one of its rows or columns: where printed lines cross it. Used to measure where lines
// were drawn.

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

struct PdfRaster {
    QString error;  // empty when rendered
    QImage image;   // Format_Grayscale8
    QRectF inches;  // the region on the page, inches from the page's top-left corner
    double dpi = 0;

    // The page position (inches) of a pixel column or row given with a fraction.
    double xInches(double px) const { return inches.left() + (px + 0.5) / dpi; }
    double yInches(double px) const { return inches.top() + (px + 0.5) / dpi; }
    int column(double xInch) const { return int((xInch - inches.left()) * dpi); }
    int row(double yInch) const { return int((yInch - inches.top()) * dpi); }
};

// Renders region (inches) of page `page` (from 1) at dpi.
inline PdfRaster renderPdfRegion(const QString &pdf, int page, double dpi, const QRectF &region) {
    PdfRaster raster;
    raster.dpi = dpi;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) {
        raster.error = QStringLiteral("pdftoppm is missing: scripts/setup.sh installs poppler-utils");
        return raster;
    }
    const int x = int(region.left() * dpi);
    const int y = int(region.top() * dpi);
    const int w = std::max(1, int(region.width() * dpi));
    const int h = std::max(1, int(region.height() * dpi));
    raster.inches = QRectF(x / dpi, y / dpi, w / dpi, h / dpi);
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("region"));
    QProcess process;
    process.start(tool, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                         QString::number(page), QStringLiteral("-r"), QString::number(dpi),
                         QStringLiteral("-x"), QString::number(x), QStringLiteral("-y"), QString::number(y),
                         QStringLiteral("-W"), QString::number(w), QStringLiteral("-H"), QString::number(h),
                         QStringLiteral("-gray"), QStringLiteral("-singlefile"), pdf, prefix});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        raster.error = QStringLiteral("pdftoppm failed on %1: %2")
                           .arg(pdf, QString::fromUtf8(process.readAllStandardError()));
        return raster;
    }
    raster.image = QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
    if (raster.image.isNull())
        raster.error = QStringLiteral("pdftoppm wrote no readable image for %1").arg(pdf);
    return raster;
}

// Centres (pixels, with a fraction) of the runs of dark pixels (grey below 128) along a line of
// the image: a row (horizontal) or a column.
inline QList<double> darkRuns(const QImage &image, bool alongRow, int at) {
    QList<double> centres;
    const int length = alongRow ? image.width() : image.height();
    if (at < 0 || at >= (alongRow ? image.height() : image.width()))
        return centres;
    int start = -1;
    for (int i = 0; i <= length; ++i) {
        const bool dark = i < length && qGray(alongRow ? image.pixel(i, at) : image.pixel(at, i)) < 128;
        if (dark && start < 0)
            start = i;
        if (!dark && start >= 0) {
            centres.append((start + i - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

// The share of dark pixels along a row or a column, 0..1.
inline double darkShare(const QImage &image, bool alongRow, int at) {
    const int length = alongRow ? image.width() : image.height();
    int dark = 0;
    for (int i = 0; i < length; ++i)
        dark += qGray(alongRow ? image.pixel(i, at) : image.pixel(at, i)) < 128 ? 1 : 0;
    return length ? double(dark) / length : 0;
}
