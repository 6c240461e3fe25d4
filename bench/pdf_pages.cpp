// Writes the documents the PDF benchmarks print: the 30-up address sheet with a three-line
// address in every label, and a 200-label page (10 × 20) with two lines in every label.
// Usage: pdf_pages FOLDER   (writes FOLDER/address30.QMK and FOLDER/labels200.QMK)
#include "richtext/RichText.h"
#include "richtext/RtfStorage.h"
#include "sheet/PageModel.h"

#include "TestLayouts.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

// Uses the same order as the merge template: add the layout, apply it, and only then read
// LabelsPerPage. Every label from 1 to that count gets text(n) in the given size, and the page is
// saved.
void writePage(const QString &path, const TLabelLayoutRecord &layout, const std::function<QString(int)> &text,
               int halfPoints) {
    PageModel page;
    page.AddLayout(layout);
    page.ApplyLayout(layout.Description, false);
    CharFormat format;
    format.halfPoints = halfPoints;
    for (int n = 1; n <= page.LabelsPerPage(); ++n)
        page.LabelStorage(n)->setRtfText(RichText::fromPlainText(text(n), format));
    page.SaveToFile(path);
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pdf_pages FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    try {
        writePage(
            folder.filePath(QStringLiteral("address30.QMK")),
            TestLayout::grid(3, 10)
                .named("Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)")
                .label(2625, 1000)
                .pitch(2750, 1000)
                .margins(188, 500)
                .page(8500, 11000)
                .free(63, 40, 2562, 960)
                .paper(0),
            [](int n) {
                // Both %1 take n, so label 7 reads "Ada Lovelace 7 / 12 Analytical Row / London
                // W1A 7AA". This is the text pdf_bare paints for its block n = 6, which keeps the
                // two timings comparable.
                return QStringLiteral("Ada Lovelace %1\n12 Analytical Row\nLondon W1A %1AA").arg(n);
            },
            20);
        // Ten columns by twenty rows make 200 labels. They fit across (250 + 9 × 800 + 750 = 8200
        // of 8500) and down (500 + 19 × 500 + 450 = 10450 of 11000). Label 20 reads "Item 20 /
        // Shelf 3".
        writePage(
            folder.filePath(QStringLiteral("labels200.QMK")),
            TestLayout::grid(10, 20)
                .named("Mini 200")
                .label(750, 450)
                .pitch(800, 500)
                .margins(250, 500)
                .page(8500, 11000)
                .free(25, 25, 725, 450)
                .paper(0),
            [](int n) { return QStringLiteral("Item %1\nShelf %2").arg(n).arg(n % 17); }, 14);
    } catch (const std::exception &error) {
        // An exception from the second page leaves address30.QMK already written.
        std::fprintf(stderr, "pdf_pages: %s\n", error.what());
        return 1;
    }
    return 0;
}
