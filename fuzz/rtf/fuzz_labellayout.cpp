// Arbitrary bytes as a label's RTF, laid out at a real label's writable width and painted, as
// the page and the printer do. Run with a per-input time limit (-timeout=2): a label that takes
// longer than that to lay out would hang the program at every start when it is the recent
// document. Aborts when the layout holds more than the label limits or gives no finite height.
#include "richtext/LabelTextLayout.h"
#include "richtext/Rtf.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks a writable width from the stocks (return address to full sheet).
    static const int kWidthsThou[] = {1500, 2500, 3750, 8250};
    const int widthThou = kWidthsThou[data[0] % 4];
    const QByteArray rtf =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const LabelTextLayout layout(readRtf(rtf), widthThou);
    if (layout.document().blockCount() > label_limits::kMaxParagraphs ||
        layout.document().characterCount() > label_limits::kMaxCharacters + label_limits::kMaxParagraphs) {
        std::fprintf(stderr, "layout holds more than a label may\n");
        std::abort();
    }
    const qreal height = layout.heightThou();
    if (!std::isfinite(height) || height < 0) {
        std::fprintf(stderr, "height %f\n", height);
        std::abort();
    }
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.paint(painter, QRect(4, 4, 150, 110), 96);
    return 0;
}
