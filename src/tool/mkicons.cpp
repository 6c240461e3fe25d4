// Build tool: writes the program's icon into an icon theme folder, as an install puts it into
// the hicolor theme: OUTDIR/NxN/apps/NAME.png for each theme size and OUTDIR/scalable/apps/NAME.svg.
//   qmk-mkicons OUTDIR NAME
#include "app/ApplicationIcon.h"
#include "platform/WholeFileWriter.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {
bool writeFile(const QString &path, const QByteArray &content) {
    return writeWholeFile(path, content) == FileWriteResult::Written;
}
bool writePng(const QString &path, const QImage &image) {
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    return image.save(&png, "PNG") && writeFile(path, png.data());
}
}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fputs("usage: qmk-mkicons OUTDIR NAME\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const int size : ApplicationIcon::kThemeSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        const QString path = folder + u'/' + name + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !writePng(path, ApplicationIcon::image(size))) {
            std::fprintf(stderr, "qmk-mkicons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString folder = out + QStringLiteral("/scalable/apps");
    const QString path = folder + u'/' + name + QStringLiteral(".svg");
    if (!QDir().mkpath(folder) || !writeFile(path, ApplicationIcon::svg())) {
        std::fprintf(stderr, "qmk-mkicons: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
