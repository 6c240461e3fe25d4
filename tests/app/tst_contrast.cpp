// Every dialog painted under a light, a dark and a high-contrast palette, and each of its texts
// measured on the picture against the ground it is painted on: a colour fixed in the code shows
// up here however it was set (palette, style sheet or painter).
#include "app/AboutBox.h"
#include "platform/Contrast.h"
#include "platform/FontDialog.h"
#include "platform/SymbolFonts.h"
#include "print/AlignmentReadings.h"
#include "print/Prelpr.h"
#include "print/Printft.h"
#include "richtext/TWPToolBar.h"
#include "sheet/LayoutEditor.h"
#include "sheet/QMKpanel.h"
#include "sheet/Slayout.h"
#include "symbols/getsym.h"

#include "TestLayouts.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <functional>
#include <memory>

namespace {

enum class Scheme { Light, Dark, HighContrast };

// Light is Fusion's own standard palette; dark and high contrast take it and replace the colours
// of the Active and Inactive groups below.
QPalette paletteOf(Scheme scheme) {
    QPalette p = QStyleFactory::create(QStringLiteral("Fusion"))->standardPalette();
    if (scheme == Scheme::Light)
        return p;
    // The dark ground of a common dark scheme (qt6ct, KDE's Breeze Dark are alike), and a
    // white-on-black high-contrast scheme.
    const bool dark = scheme == Scheme::Dark;
    // High contrast puts window, base and button all on black, with white text and a yellow
    // highlight.
    const QColor window = dark ? QColor(0x22, 0x20, 0x20) : QColor(Qt::black);
    const QColor text = dark ? QColor(0xe6, 0xe6, 0xe6) : QColor(Qt::white);
    const QColor base = dark ? QColor(0x1a, 0x18, 0x18) : QColor(Qt::black);
    const QColor button = dark ? QColor(0x30, 0x2e, 0x2e) : QColor(Qt::black);
    const QColor highlight = dark ? QColor(0x3d, 0x6e, 0xa8) : QColor(Qt::yellow);
    const QColor highlighted = dark ? QColor(Qt::white) : QColor(Qt::black);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, button);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, text);
        p.setColor(group, QPalette::Highlight, highlight);
        p.setColor(group, QPalette::HighlightedText, highlighted);
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
        // Placeholder text is the text colour darkened, so it stays apart from typed text.
        p.setColor(group, QPalette::PlaceholderText, text.darker(130));
        p.setColor(group, QPalette::Link, dark ? QColor(0x8a, 0xb4, 0xff) : QColor(Qt::cyan));
        // The three bevel shades come from the window colour: for the dark ground, value 0x22 (34)
        // times 1.8 gives about 61 for Light.
        p.setColor(group, QPalette::Light, window.lighter(180));
        p.setColor(group, QPalette::Midlight, window.lighter(140));
        p.setColor(group, QPalette::Mid, window.lighter(120));
        // In high contrast Dark is white, the reverse of its black ground.
        p.setColor(group, QPalette::Dark, dark ? QColor(0x10, 0x10, 0x10) : QColor(Qt::white));
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    // The Disabled group gets only the three grounds, so its text colours stay as Fusion's.
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, base);
    p.setColor(QPalette::Disabled, QPalette::Button, button);
    return p;
}

using Factory = std::function<std::unique_ptr<QDialog>()>;

// The most frequent colour of a picture: the ground its text is painted on.
QRgb groundOf(const QImage &image) {
    // Counts each exact colour; a picture in Format_RGB32 has the same alpha everywhere, so only
    // RGB decides.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // Only a strictly higher count replaces the best, so among tied colours the one met first in
    // hash order wins; an empty picture gives 0.
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    return best;
}

// The strongest contrast any pixel reaches against the ground: the full colour of the text's
// strokes (antialiased edges only come between).
double textContrast(const QImage &image, QRgb ground) {
    // Starts at 1, a colour's ratio with itself, so a crop of nothing but ground yields 1 and
    // fails the readable check.
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, Contrast::ratio(QColor(image.pixel(x, y)), QColor(ground)));
    return best;
}

}  // namespace

class TestContrast : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ratioOfKnownPairs_data();
    void ratioOfKnownPairs();
    void readableOnKeepsOrMends_data();
    void readableOnKeepsOrMends();
    void dialogTextsReadable_data();
    void dialogTextsReadable();
    void drawnIconsLookDisabled();

private:
    std::unique_ptr<TQMKPagePanel> m_panel;
};

void TestContrast::initTestCase() {
    // Fusion everywhere, so the pictures depend only on the palette set by each row, not on the
    // desktop's style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    m_panel = std::make_unique<TQMKPagePanel>();
    // A 3 by 7 grid, 21 labels as the name says, so Select Layout has a layout to list.
    m_panel->AddLayout(TestLayout::grid(3, 7)
                           .named("Address 21, 63.5 x 38.1 mm")
                           .label(2500, 1500)
                           .pitch(2600, 1500)
                           .margins(280, 600)
                           .page(8268, 11693)
                           .free(60, 40, 2440, 1460));
}

void TestContrast::ratioOfKnownPairs_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("expected");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x80, 0x40, 0x20) << QColor(0x80, 0x40, 0x20) << 1.0;
    // The two faults found on a dark desktop.
    QTest::newRow("black on #222020") << QColor(Qt::black) << QColor(0x22, 0x20, 0x20) << 1.30;
    QTest::newRow("#b00000 on #222020") << QColor(0xb0, 0, 0) << QColor(0x22, 0x20, 0x20) << 2.20;
    QTest::newRow("#767676 on white, the lightest grey that reads")
        << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
}

void TestContrast::ratioOfKnownPairs() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, expected);
    // The expected values are given to two places, hence the tolerance of 0.01.
    QVERIFY2(std::abs(Contrast::ratio(a, b) - expected) < 0.01,
             qPrintable(QString::number(Contrast::ratio(a, b))));
    // The order of the two colours must not change the ratio.
    QCOMPARE(Contrast::ratio(a, b), Contrast::ratio(b, a));
}

void TestContrast::readableOnKeepsOrMends_data() {
    QTest::addColumn<QColor>("wanted");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<bool>("kept");
    QTest::newRow("dark red on white kept") << QColor(0xb0, 0, 0) << QColor(Qt::white) << true;
    QTest::newRow("dark red on a dark ground lightened")
        << QColor(0xb0, 0, 0) << QColor(0x22, 0x20, 0x20) << false;
    QTest::newRow("red on a light button darkened") << QColor(Qt::red) << QColor(0xef, 0xef, 0xef) << false;
    QTest::newRow("navy on black lightened") << QColor(0, 0, 128) << QColor(Qt::black) << false;
    QTest::newRow("mid grey on mid grey") << QColor(0x77, 0x77, 0x77) << QColor(0x77, 0x77, 0x77) << false;
}

void TestContrast::readableOnKeepsOrMends() {
    QFETCH(QColor, wanted);
    QFETCH(QColor, ground);
    QFETCH(bool, kept);
    // readableOn gives back the wanted colour when it already reads on the ground and a changed
    // one otherwise; either way the result must reach kReadableRatio.
    const QColor mended = Contrast::readableOn(wanted, ground);
    QVERIFY2(Contrast::ratio(mended, ground) >= Contrast::kReadableRatio, qPrintable(mended.name()));
    QCOMPARE(mended == wanted, kept);
    // hue() is -1 for greys, so the last row skips the hue check.
    if (!kept && wanted.hue() >= 0) {
        // Still reads as the colour meant: its hue survives where the end is not pure white or
        // black.
        if (mended.saturation() > 0)
            QVERIFY2(std::abs(mended.hue() - wanted.hue()) <= 2, qPrintable(mended.name()));
    }
}

void TestContrast::dialogTextsReadable_data() {
    QTest::addColumn<int>("scheme");
    QTest::addColumn<Factory>("make");
    // The factories run later, one per row; m_panel lives as long as the test object, so the
    // captured pointer stays valid.
    TQMKPagePanel *panel = m_panel.get();
    const std::pair<const char *, Factory> dialogs[] = {
        {"Printer Fine-Tuning",
         [] {
             auto d = std::make_unique<TPrintFineTune>(nullptr, QString());
             d->WorkingTopMarginNudge = 12;
             d->ShowValues();
             return std::unique_ptr<QDialog>(std::move(d));
         }},
        {"layout editor refusing",
         [] {
             auto d = std::make_unique<TEditLayout>();
             // Labels wider than their pitch overlap: the editor says so and refuses to save.
             d->setLayout(TestLayout::grid(3, 7)
                              .named("Overlapping")
                              .label(3000, 1500)
                              .pitch(2600, 1500)
                              .margins(280, 600)
                              .page(8268, 11693)
                              .free(60, 40, 2940, 1460));
             return std::unique_ptr<QDialog>(std::move(d));
         }},
        {"Select Layout",
         [panel] {
             auto d = std::make_unique<TSelectLayout>();
             d->PagePanel = panel;
             d->fillLayoutList();
             return std::unique_ptr<QDialog>(std::move(d));
         }},
        {"About", [] { return std::unique_ptr<QDialog>(std::make_unique<TSplashform>()); }},
        {"Symbol Selector",
         [] {
             return std::unique_ptr<QDialog>(std::make_unique<TGetSymbol>(symbolFontFamilies(), nullptr));
         }},
        {"Labels Print", [] { return std::unique_ptr<QDialog>(std::make_unique<TLabelPrintPrep>()); }},
        {"Default Editor Font", [] { return std::unique_ptr<QDialog>(std::make_unique<TFontDialog>()); }},
        {"alignment readings",
         [] { return std::unique_ptr<QDialog>(std::make_unique<TAlignmentReadings>()); }},
    };
    const std::pair<const char *, Scheme> schemes[] = {
        {"light", Scheme::Light}, {"dark", Scheme::Dark}, {"high contrast", Scheme::HighContrast}};
    // Every dialog under every scheme: 8 dialogs times 3 schemes makes 24 rows, each named
    // "dialog, scheme".
    for (const auto &[schemeName, scheme] : schemes)
        for (const auto &[dialogName, make] : dialogs)
            QTest::addRow("%s, %s", dialogName, schemeName) << int(scheme) << make;
}

void TestContrast::dialogTextsReadable() {
    QFETCH(int, scheme);
    QFETCH(Factory, make);
    // The palette is set for the whole application before the dialog is built, and set back to
    // light at the end.
    QApplication::setPalette(paletteOf(Scheme(scheme)));
    const std::unique_ptr<QDialog> dialog = make();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // Converted to RGB32 so every pixel is opaque and colours compare on RGB alone.
    const QImage picture = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The ratio maps widget coordinates to picture pixels: at 2, a label at (10, 20) sized 100 by
    // 16 covers (20, 40) sized 200 by 32.
    const qreal ratio = dialog->grab().devicePixelRatio();

    int measured = 0;
    QStringList unreadable;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        // Hidden, disabled and blank labels are skipped, so only enabled text on screen is
        // measured.
        if (!label->isVisibleTo(dialog.get()) || !label->isEnabled() || label->text().trimmed().isEmpty())
            continue;
        // contentsRect leaves out the frame and margins; its corner is mapped into the dialog's
        // coordinates.
        const QRect area(label->mapTo(dialog.get(), label->contentsRect().topLeft()),
                         label->contentsRect().size());
        // Clipped to the picture, so a label partly outside is measured on what shows and one
        // wholly outside is skipped.
        const QRect pixels = QRect((area.topLeft() * ratio), area.size() * ratio).intersected(picture.rect());
        if (pixels.isEmpty())
            continue;
        const QImage crop = picture.copy(pixels);
        // The ground is the crop's most frequent colour, and the text's contrast is its strongest
        // pixel against that ground.
        const double contrast = textContrast(crop, groundOf(crop));
        ++measured;
        if (contrast < Contrast::kReadableRatio)
            unreadable.append(
                QStringLiteral("\"%1\" %2:1").arg(label->text().left(40)).arg(contrast, 0, 'f', 2));
    }
    // A dialog with no measured label would pass the check below with nothing checked, so at least
    // one is required.
    QVERIFY2(measured > 0, "the dialog shows texts");
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral("; "))));
    QApplication::setPalette(paletteOf(Scheme::Light));
}

void TestContrast::drawnIconsLookDisabled() {
    // The editor's button bar: alignment and clipboard pictures are the program's own where the
    // desktop has no icon theme (as here).
    TWPToolBar bar;
    int checked = 0;
    // Every command is walked; one with no action or no icon is skipped and not counted.
    for (int command = 0; command < TWPToolBar::kCommandCount; ++command) {
        QAction *action = bar.action(TWPToolBar::Command(command));
        if (!action || action->icon().isNull())
            continue;
        const auto strongestAlpha = [](const QImage &image) {
            int strongest = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
            return strongest;
        };
        // Both pictures are taken at 32 by 32 and scale 1, so they are drawn the same size.
        const QImage normal = action->icon().pixmap(QSize(32, 32), 1.0, QIcon::Normal).toImage();
        const QImage disabled = action->icon().pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage();
        ++checked;
        // The normal picture must hold a nearly opaque pixel, above 200 of 255, so the faded one
        // is judged against a strongly drawn icon.
        QVERIFY2(strongestAlpha(normal) > 200, qPrintable(action->text()));
        // Faded well below full strength, so a disabled button does not look like an enabled one.
        QVERIFY2(strongestAlpha(disabled) < 128, qPrintable(action->text()));
    }
    // At least six drawn icons must be checked, so the test cannot pass on a bar that shows none.
    QVERIFY(checked >= 6);
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
