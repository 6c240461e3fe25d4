// The floor for a PDF of a label page: a bare Qt program that starts, paints 30 three-line text
// blocks in 10 pt into a Letter page with QPdfWriter and exits. bench/pdf-time.sh times qmktool
// pdf against it. Usage: pdf_bare OUT.PDF
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    for (int n = 0; n < 30; ++n) {
        const QRect box(300 + (n % 3) * 3300, 648 + (n / 3) * 1200, 3000, 1100);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         QStringLiteral("Ada Lovelace %1\n12 Analytical Row\nLondon W1A %1AA").arg(n + 1));
    }
    return painter.end() ? 0 : 1;
}
