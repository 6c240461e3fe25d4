// The floor for a PDF of address-list sheets: a bare Qt program that starts, paints SHEETS pages
// of 30 three-line text blocks in 10 pt on Letter with QPdfWriter and exits. bench/merge-time.sh
// times qmktool merge against it. Usage: merge_bare OUT.PDF SHEETS
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const int sheets = QByteArray(argv[2]).toInt();
    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    for (int s = 0; s < sheets; ++s) {
        if (s > 0)
            writer.newPage();
        for (int n = 0; n < 30; ++n) {
            const int row = s * 30 + n + 1;
            const QRect box(300 + (n % 3) * 3300, 648 + (n / 3) * 1200, 3000, 1100);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             QStringLiteral("Ada Lovelace %1\n%2 Analytical Row\nLondon W1A %3AA")
                                 .arg(row)
                                 .arg(row + 11)
                                 .arg(row % 100));
        }
    }
    return painter.end() ? 0 : 1;
}
