// Writes what the merge benchmark prints: a template page on the 30-up address sheet whose
// first label holds {Name}, {Street} and {City} {Postal Code}, and address lists of 3,000 and
// 30,000 rows. Usage: merge_inputs FOLDER (writes template.QMK, list3000.csv, list30000.csv)
#include "richtext/RichText.h"
#include "richtext/RtfStorage.h"
#include "sheet/PageModel.h"

#include "TestLayouts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// Builds the whole file in memory before one write, so a short write is caught by comparing counts
// and the function returns false. The header names the columns the template's fields use. Row r
// gives street number r + 11 and postal code r % 100, so row 100 becomes "Ada Lovelace 100,111
// Analytical Row,London,W1A 0AA". Lines end in CRLF.
bool writeList(const QString &path, int rows) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "Name,Street,City,Postal Code\r\n";
    for (int r = 1; r <= rows; ++r)
        text += QStringLiteral("Ada Lovelace %1,%2 Analytical Row,London,W1A %3AA\r\n")
                    .arg(r)
                    .arg(r + 11)
                    .arg(r % 100)
                    .toUtf8();
    return file.write(text) == text.size();
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: merge_inputs FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    try {
        // Three columns by ten rows make 30 labels. The grid fits the page across (188 + 2 × 2750
        // + 2625 = 8313 of 8500) and down (500 + 9 × 1000 + 1000 = 10500 of 11000).
        const TLabelLayoutRecord layout = TestLayout::grid(3, 10)
                                              .named("Address 2 5/8 x 1 in, 30 per sheet, Letter (5160)")
                                              .label(2625, 1000)
                                              .pitch(2750, 1000)
                                              .margins(188, 500)
                                              .page(8500, 11000)
                                              .free(63, 40, 2562, 960)
                                              .paper(0);
        PageModel page;
        page.AddLayout(layout);
        // The layout is found by its Description, so AddLayout must come first.
        page.ApplyLayout(layout.Description, false);
        // Labels are numbered from 1. Only the first label carries the fields, and each one in
        // braces matches a header name that writeList writes.
        page.LabelStorage(1)->setRtfText(RichText::fromPlainText("{Name}\n{Street}\n{City} {Postal Code}"));
        page.SaveToFile(folder.filePath(QStringLiteral("template.QMK")));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "merge_inputs: %s\n", error.what());
        return 1;
    }
    // The || stops early: if the 3,000-row list fails, the 30,000-row list is never tried.
    if (!writeList(folder.filePath(QStringLiteral("list3000.csv")), 3000) ||
        !writeList(folder.filePath(QStringLiteral("list30000.csv")), 30000)) {
        std::fprintf(stderr, "merge_inputs: cannot write the lists\n");
        return 1;
    }
    return 0;
}
