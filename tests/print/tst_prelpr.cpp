// The print selection dialog driven by clicks and keys: the miniature's arithmetic (one fifth of
// actual size, pitch scaled before it is multiplied, the gutter rules), its colours, the hit test
// with its exclusive right and bottom edges, All, None, Print, Setup, Cancel, Help, the panel
// that grows for large pages, and Enter and Esc doing nothing.
#include "platform/Screen.h"
#include "platform/Services.h"
#include "print/Miniature.h"
#include "print/Prelpr.h"
#include "sheet/PageModel.h"

#include "ScriptedInteraction.h"
#include "TestLayouts.h"

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Collects the text of every message box the scripted interaction was asked to show, in the order
// they were asked, so a test can compare them as one list.
QStringList texts(const ScriptedInteraction &script) {
    QStringList out;
    for (const AskedBox &box : script.boxes)
        out << box.text;
    return out;
}

// The 30-up address sheet: 3 across, 10 down, 2.625" × 1" labels on Letter.
TLabelLayoutRecord addressSheet() {
    // A pitch of 2750 against a 2625 width leaves 125 between columns, while the vertical pitch
    // equals the height, so each row touches the next.
    return TestLayout::grid(3, 10)
        .named("Address")
        .label(2625, 1000)
        .pitch(2750, 1000)
        .margins(188, 500)
        .page(8500, 11000)
        .free(100, 50, 2525, 950);
}

// Copies each size, count, margin, pitch, page and gutter field of the layout into the dialog's
// inputs; every caller does this before show or exec.
void setInputs(TLabelPrintPrep &d, const TLabelLayoutRecord &l) {
    d.LabelHeight = l.LabelHeight;
    d.LabelWidth = l.LabelWidth;
    d.NumberAcross = l.NumberAcross;
    d.NumberDown = l.NumberDown;
    d.TopMargin = l.TopMargin;
    d.LeftMargin = l.LeftMargin;
    d.HorizontalPitch = l.HorizontalPitch;
    d.VerticalPitch = l.VerticalPitch;
    d.PageWidth = l.PageWidth;
    d.PageHeight = l.PageHeight;
    d.HorizontalGutter = l.HorizontalGutter;
    d.VerticalGutter = l.VerticalGutter;
}

// The colour the miniature shows inside label index (from 0), a pixel in from its corner.
QColor fillOf(TLabelPrintPrep &d, int index) {
    // grab() renders at the device pixel ratio, so the logical point is scaled by dpr before it is
    // read; the +2 steps past the black outline on the label's top-left pixel.
    const QImage image = d.PaintBox1->grab().toImage();
    const QRect r = d.LabelRects[std::size_t(index)];
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(QPointF((r.left() + 2) * dpr, (r.top() + 2) * dpr).toPoint());
}

// Stops at the sheet's label count, so the flags past the page, which stay true, never appear in
// the result.
QList<int> checkedIndexes(const TLabelPrintPrep &d) {
    QList<int> out;
    for (int i = 0; i < d.sheet().labelCount(); ++i) {
        if (d.LabelChecked[std::size_t(i)])
            out << i;
    }
    return out;
}

// Runs action on the modal dialog once it is up, with the dialog active so its accelerators
// work. A failed check inside leaves the dialog open: it is closed then, so exec returns.
void whenModal(std::function<void(TLabelPrintPrep &)> action) {
    // A zero-delay timer fires only once exec's event loop is running, and by then the dialog is
    // the active modal widget.
    QTimer::singleShot(0, [action] {
        auto *dialog = qobject_cast<TLabelPrintPrep *>(QApplication::activeModalWidget());
        // A failing QVERIFY here returns from the lambda only, which is why the dialog is closed
        // below if it is still visible.
        QVERIFY(dialog);
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        action(*dialog);
        // done(-1) makes exec return -1, so the test comparing the result fails instead of waiting
        // forever.
        if (dialog->isVisible())
            dialog->done(-1);
    });
}

// The fill of a checked label; an unchecked label and the page around the labels show kWhite.
const QColor kLightRed(255, 128, 128);
const QColor kWhite(255, 255, 255);

}  // namespace

class TestLabelPrintPrep : public QObject {
    Q_OBJECT
private slots:
    // Every expected pixel in these tests assumes 96 pixels per inch.
    void initTestCase() { setScreenPixelsPerInchForTesting(96); }
    void init() {
        // Each test starts with no recorded boxes and with the scripted interaction answering
        // them; cleanup removes it again.
        m_messages.boxes.clear();
        setUserInteraction(&m_messages);
    }
    void cleanup() { setUserInteraction(nullptr); }

    void scale_data();
    void scale();
    void rectanglesScalePitchFirst();
    void gutters_data();
    void gutters();
    void laidOutAsDesigned();
    void panelGrowsForLargePages_data();
    void panelGrowsForLargePages();
    void opensAllCheckedInLightRed();
    void noneThenPrintKeepsTheDialog();
    void pressesOnEdges_data();
    void pressesOnEdges();
    void oneTogglePerRowWhereLabelsOverlap();
    void emptyLabelsShowLighter();
    void enterAndEscDoNothing();
    void printReturnsTheChoice();
    void cancelAndHelp();
    void setupTakesPrinterAndCopies();
    void chooseFromAPage();

private:
    ScriptedInteraction m_messages;
};

void TestLabelPrintPrep::scale_data() {
    // S(thou, ppi) is thou × ppi / 1000 / 5, truncated: 2625 × 96 / 5000 = 50.4 gives 50, and
    // 11000 × 96 / 5000 = 211.2 gives 211.
    QTest::addColumn<int>("thou");
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("pixels");
    QTest::newRow("2625 at 96") << 2625 << 96 << 50;  // 50.4
    QTest::newRow("11000 at 96") << 11000 << 96 << 211;
    QTest::newRow("8500 at 96") << 8500 << 96 << 163;
    QTest::newRow("2750 at 120") << 2750 << 120 << 66;
    // -100 × 96 / 5000 = -1.92, truncated toward zero to -1 rather than floored to -2.
    QTest::newRow("-100 truncates toward zero") << -100 << 96 << -1;
    // 2147483647 × 192 / 5000 would be about 82 million, so 16777216 shows the clamp applied
    // before the result is returned.
    QTest::newRow("largest int") << 2147483647 << 192 << 16777216;  // clamped far inside int
}

void TestLabelPrintPrep::scale() {
    QFETCH(int, thou);
    QFETCH(int, ppi);
    QFETCH(int, pixels);
    // The int64 and double overloads must give the same pixels on each row.
    QCOMPARE(Miniature::S(std::int64_t(thou), ppi), pixels);
    QCOMPARE(Miniature::S(double(thou), ppi), pixels);
}

void TestLabelPrintPrep::rectanglesScalePitchFirst() {
    Miniature::Sheet s;
    s.NumberAcross = 3;
    s.NumberDown = 10;
    s.LabelWidth = 2625;
    s.LabelHeight = 1000;
    s.HorizontalPitch = 2750;  // S = 52 (52.8)
    s.VerticalPitch = 1000;    // S = 19 (19.2)
    s.LeftMargin = 188;        // S = 3
    s.TopMargin = 500;         // S = 9
    // The table is row-major, index = row × NumberAcross + column, so 2 is row 0, column 2, and 27
    // is row 9, column 0; every rectangle is offset 10 pixels, where the page corner is drawn.
    const Miniature::LabelRectTable rects = Miniature::DetermineRectangles(s, 96);
    // Column 2 at 3 + 10 + 2 × 52 = 117, not 3 + 10 + S(5500) = 118.
    QCOMPARE(rects[2], QRect(117, 19, 50, 19));
    // Row 9 at 9 + 10 + 9 × 19 = 190, not 9 + 10 + S(9000) = 191.
    QCOMPARE(rects[27], QRect(13, 190, 50, 19));
    QCOMPARE(rects[29].topLeft(), QPoint(117, 190));
    QVERIFY(rects[30].isNull());                       // past the page's labels
    QVERIFY(Miniature::pageOutline(s, 96).isEmpty());  // no page size given: nothing to draw
    s.PageWidth = 8500;
    s.PageHeight = 11000;
    // The page sits at (10, 10), S(8500) = 163 wide and S(11000) = 211 high.
    QCOMPARE(Miniature::pageOutline(s, 96), QRect(10, 10, 163, 211));
}

void TestLabelPrintPrep::gutters_data() {
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("gutter");
    QTest::addColumn<QList<int>>("shiftedColumns");  // from 0
    // The gutter shifts columns from index across / 2 onward: 3 / 2 = 1 moves columns 1 and 2, 1 /
    // 2 = 0 moves the only column, and 4 / 2 = 2 moves columns 2 and 3.
    QTest::newRow("3 across: columns 2 and 3") << 3 << 500 << QList<int>{1, 2};
    QTest::newRow("2 across: column 2") << 2 << 500 << QList<int>{1};
    QTest::newRow("1 across: the only column") << 1 << 500 << QList<int>{0};
    QTest::newRow("4 across: columns 3 and 4") << 4 << 500 << QList<int>{2, 3};
    QTest::newRow("gutter 0 moves nothing") << 3 << 0 << QList<int>{};
    QTest::newRow("negative gutter moves nothing") << 3 << -500 << QList<int>{};
}

void TestLabelPrintPrep::gutters() {
    QFETCH(int, across);
    QFETCH(int, gutter);
    QFETCH(QList<int>, shiftedColumns);
    const int shift = Miniature::S(std::int64_t(gutter), 96);  // 9 for 500
    // Across, and the same rule down the page with the rows.
    for (bool down : {false, true}) {
        Miniature::Sheet s;
        // The down pass swaps the roles: one column of `across` rows, with the gutter set
        // vertically, so rows must shift by the same rule.
        s.NumberAcross = down ? 1 : across;
        s.NumberDown = down ? across : 1;
        s.LabelWidth = s.LabelHeight = 1000;
        s.HorizontalPitch = s.VerticalPitch = 1000;  // S = 19
        (down ? s.VerticalGutter : s.HorizontalGutter) = double(gutter);
        const Miniature::LabelRectTable rects = Miniature::DetermineRectangles(s, 96);
        for (int i = 0; i < across; ++i) {
            // With no margins, item i sits at 10 + i × 19, plus the scaled gutter once it is
            // shifted; for example, with 3 across and gutter 500, column 2 is at 10 + 38 + 9 = 57.
            const int expected = 10 + i * 19 + (shiftedColumns.contains(i) ? shift : 0);
            QCOMPARE(down ? rects[std::size_t(i)].top() : rects[std::size_t(i)].left(), expected);
            // The other coordinate stays at the page origin whatever the gutter.
            QCOMPARE(down ? rects[std::size_t(i)].left() : rects[std::size_t(i)].top(), 10);
        }
    }
}

void TestLabelPrintPrep::laidOutAsDesigned() {
    TLabelPrintPrep d;
    setInputs(d, addressSheet());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("Labels Print"));
    QCOMPARE(d.size(), QSize(364, 363));
    QCOMPARE(d.font().family(), QStringLiteral("Arial"));
    QCOMPARE(d.font().pointSize(), 8);
    QVERIFY(!(d.windowFlags() & Qt::WindowSystemMenuHint));
    QCOMPARE(d.ScreenPixelsPerInch, 96);
    // The panel's designed place and size, kept for a Letter page.
    QCOMPARE(d.PagePanel->geometry(), QRect(69, 3, 204, 294));
    QCOMPARE(d.PageLabel->text(), QStringLiteral(" Select Labels To Print"));
    QVERIFY(d.PageLabel->font().bold());
    QCOMPARE(d.PageLabel->alignment(), Qt::AlignCenter);
    QVERIFY(d.PageLabel->y() < d.PaintBox1->y());
    QCOMPARE(d.PaintBox1->toolTip(), QStringLiteral("Click here to select/unselect labels to print"));
    QCOMPARE(d.PageBottomPanel->height(), 44);
    QCOMPARE(d.PageBottomPanel->geometry().bottom(),
             d.PagePanel->contentsRect().bottom());  // at the panel's bottom
    QCOMPARE(d.SelectAll->text(), QStringLiteral("&All"));
    QCOMPARE(d.SelectAll->toolTip(), QStringLiteral("Click to select all labels"));
    QCOMPARE(d.Selectnone->text(), QStringLiteral("&None"));
    QCOMPARE(d.Selectnone->toolTip(), QStringLiteral("Click to select no labels"));
    // The button panel spans the full width along the bottom 47 pixels.
    QCOMPARE(d.Panel2->geometry(), QRect(0, 363 - 47, 364, 47));
    const QList<QPushButton *> buttons{d.BitBtn1, d.BitBtn2, d.BitBtn3, d.Helpbutton};
    const QStringList captions{"&Print", "&Setup", "&Cancel", "&Help"};
    const QStringList hints{"Click to print",
                            "Click to set up the printer, and select the number of copies to print",
                            "Click to cancel", ""};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(buttons[i]->parentWidget(), d.Panel2);
        QCOMPARE(buttons[i]->text(), captions[i]);
        QCOMPARE(buttons[i]->toolTip(), hints[i]);
        // None of these is default or auto-default; enterAndEscDoNothing checks that Enter then
        // presses none of them.
        QVERIFY(!buttons[i]->isDefault() && !buttons[i]->autoDefault());
        QVERIFY(buttons[i]->geometry().right() < 364);
        if (i > 0)
            QVERIFY(buttons[i - 1]->geometry().right() < buttons[i]->x());
    }
    QVERIFY(!d.PreviewButton->isVisible());  // no page given
    // The whole page fits the paint box with room to spare.
    const QRect page = Miniature::pageOutline(d.sheet(), 96);
    // 163 × 211 at (10, 10) lies inside the paint box.
    QVERIFY(d.PaintBox1->rect().contains(page));
}

void TestLabelPrintPrep::panelGrowsForLargePages_data() {
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<int>("panelWidth");  // -1: S(pageHeight) + 20 + the title and the bottom panel
    QTest::addColumn<int>("panelHeight");
    QTest::newRow("Letter keeps the design size") << 8500 << 11000 << 204 << 294;
    // S(11000) = 211, plus 20, gives 231.
    QTest::newRow("11000 wide grows to 231") << 11000 << 8500 << 231 << 294;
    // S(8501) = 163, plus 20, gives 183, narrower than the designed 204: any width past 8500 sets
    // the panel to S(width) + 20.
    QTest::newRow("8501 wide: S(8501) + 20") << 8501 << 11000 << 163 + 20 << 294;
    // A height of 11693 scales to 224, so the panel height becomes 224 + 20 + title + bottom
    // panel; the width stays 204 because 8268 is not past 8500.
    QTest::newRow("A4 taller than 11000") << 8268 << 11693 << 204 << -1;
    QTest::newRow("Legal") << 8500 << 14000 << 204 << -1;
}

void TestLabelPrintPrep::panelGrowsForLargePages() {
    QFETCH(int, pageWidth);
    QFETCH(int, pageHeight);
    QFETCH(int, panelWidth);
    QFETCH(int, panelHeight);
    TLabelPrintPrep d;
    // Only the page size varies; the labels are small enough to sit well inside any of these
    // pages.
    setInputs(d, TestLayout::grid(2, 2).label(1000, 1000).pitch(2000, 2000).page(pageWidth, pageHeight));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const int titleAndBottom = d.PageLabel->height() + d.PageBottomPanel->height();
    if (panelHeight < 0)
        panelHeight = Miniature::S(std::int64_t(pageHeight), 96) + 20 + titleAndBottom;
    QCOMPARE(d.PagePanel->size(), QSize(panelWidth, panelHeight));
    QCOMPARE(d.PagePanel->pos(), QPoint(69, 3));
    // The dialog grows only where the panel needs it; the buttons stay under it.
    QVERIFY(d.PagePanel->geometry().bottom() < d.Panel2->y());
    QCOMPARE(d.Panel2->geometry().bottom(), d.height() - 1);
    QCOMPARE(d.width(), 364);
    // The dialog keeps 363 unless 3 pixels above the panel, the panel, 8 pixels below it and the
    // 47-pixel button panel need more.
    QCOMPARE(d.height(), std::max(363, 3 + panelHeight + 8 + 47));
}

void TestLabelPrintPrep::opensAllCheckedInLightRed() {
    TLabelPrintPrep d;
    setInputs(d, addressSheet());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The dialog opens with every label on the page checked.
    QCOMPARE(checkedIndexes(d).size(), 30);
    for (int i = 0; i < 30; ++i)
        QCOMPARE(fillOf(d, i), kLightRed);
    // The flags past the page stay true whatever happens.
    QTest::mouseClick(d.Selectnone, Qt::LeftButton);
    for (int i = 30; i < TLabelPrintPrep::kMaxLabels; ++i)
        QVERIFY(d.LabelChecked[std::size_t(i)]);
    // Outline and page drawn in black.
    const QImage image = d.PaintBox1->grab().toImage();
    // The outline of label 0 starts on its top-left pixel.
    QCOMPARE(image.pixelColor(d.LabelRects[0].topLeft()), QColor(Qt::black));
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::black));
    // The opposite corner of the page outline: 10 + 163 - 1 = 172 and 10 + 211 - 1 = 220.
    QCOMPARE(image.pixelColor(10 + 163 - 1, 10 + 211 - 1), QColor(Qt::black));
    // (12, 12) is on the page but above and left of the first label at (13, 19), so it shows the
    // white page.
    QCOMPARE(image.pixelColor(12, 12), kWhite);
}

void TestLabelPrintPrep::noneThenPrintKeepsTheDialog() {
    int result = -1;
    whenModal([this](TLabelPrintPrep &d) {
        // "&None": a mnemonic presses its button visibly, so the click comes a moment later.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(checkedIndexes(d).isEmpty());
        for (int i = 0; i < 30; ++i)
            QCOMPARE(fillOf(d, i), kWhite);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        // Print with nothing checked shows this one message and leaves the dialog open.
        QCOMPARE(texts(m_messages), QStringList{"Need at least one label selected"});
        QVERIFY(d.isVisible());
        QTest::mouseClick(d.SelectAll, Qt::LeftButton);
        QCOMPARE(checkedIndexes(d).size(), 30);
        QCOMPARE(fillOf(d, 29), kLightRed);
        QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
    });
    TLabelPrintPrep d;
    setInputs(d, addressSheet());
    result = d.exec();
    // Cancel ends exec with mrCancel.
    QCOMPARE(result, TLabelPrintPrep::mrCancel);
}

void TestLabelPrintPrep::pressesOnEdges_data() {
    // The address sheet at 96: columns at x 13, 65, 117 (50 wide, right edges 63, 115, 167),
    // rows at y 19, 38, ... (19 high, so each row's bottom edge is the next row's top).
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QList<int>>("toggled");
    QTest::newRow("left edge belongs to the label") << QPoint(13, 19) << QList<int>{0};
    // (62, 37) is the last pixel of label 0, because x 63 and y 38 (left + width and top + height)
    // are excluded.
    QTest::newRow("inside, last pixel") << QPoint(62, 37) << QList<int>{0};
    QTest::newRow("right edge of column 1: a gap, none") << QPoint(63, 25) << QList<int>{};
    QTest::newRow("right edge of the last column: none") << QPoint(167, 25) << QList<int>{};
    // y 38 is row 1's top, so index 3 (row 1, column 0) toggles.
    QTest::newRow("bottom edge belongs to the next row") << QPoint(30, 38) << QList<int>{3};
    QTest::newRow("bottom edge of the last row: none") << QPoint(30, 19 + 10 * 19) << QList<int>{};
    QTest::newRow("on the page between labels") << QPoint(64, 25) << QList<int>{};
    QTest::newRow("outside the page") << QPoint(2, 2) << QList<int>{};
}

void TestLabelPrintPrep::pressesOnEdges() {
    QFETCH(QPoint, point);
    QFETCH(QList<int>, toggled);
    TLabelPrintPrep d;
    setInputs(d, addressSheet());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.LabelRects[0], QRect(13, 19, 50, 19));
    QCOMPARE(d.LabelRects[1].left(), 65);
    // Any mouse button: the right one here.
    QTest::mouseClick(d.PaintBox1, Qt::RightButton, {}, point);
    QList<int> expected;
    for (int i = 0; i < 30; ++i) {
        if (!toggled.contains(i))
            expected << i;
    }
    // Every label except the toggled ones stays checked.
    QCOMPARE(checkedIndexes(d), expected);
    for (int i : toggled)
        QCOMPARE(fillOf(d, i), kWhite);
    // A second press toggles back.
    QTest::mouseClick(d.PaintBox1, Qt::LeftButton, {}, point);
    QCOMPARE(checkedIndexes(d).size(), 30);
}

void TestLabelPrintPrep::oneTogglePerRowWhereLabelsOverlap() {
    // Labels wider and taller than their pitch overlap their right and lower neighbours.
    TLabelPrintPrep d;
    // A 1500 label scales to 28 and a 1000 pitch to 19, so columns start at x 10, 29 and 48, each
    // 28 wide, and the rows likewise in y.
    setInputs(d, TestLayout::grid(3, 2).label(1500, 1500).pitch(1000, 1000).page(8500, 11000));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // (35, 35) lies in labels 1, 2 of row 0 and 4, 5 of row 1: the first of each row toggles.
    QCOMPARE(Miniature::labelsAt(d.sheet(), d.LabelRects, QPoint(35, 35)), (QList<int>{0, 3}));
    QTest::mouseClick(d.PaintBox1, Qt::LeftButton, {}, QPoint(35, 35));
    QCOMPARE(checkedIndexes(d), (QList<int>{1, 2, 4, 5}));
}

void TestLabelPrintPrep::emptyLabelsShowLighter() {
    TLabelPrintPrep d;
    setInputs(d, addressSheet());
    // Empty flags are set before show, which is when the miniature is first painted.
    d.LabelEmpty[1] = true;
    d.LabelEmpty[2] = true;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(fillOf(d, 0), kLightRed);
    const QColor lighter = fillOf(d, 1);
    // The shade must be the one labelColour(true, true) returns, neither light red nor white, and
    // lighter than light red.
    QCOMPARE(lighter, TLabelPrintPrep::labelColour(true, true));
    QVERIFY(lighter != kLightRed && lighter != kWhite);
    QVERIFY(lighter.lightness() > kLightRed.lightness());
    // Unchecked, an empty label is white like any other.
    QTest::mouseClick(d.PaintBox1, Qt::LeftButton, {}, d.LabelRects[2].center());
    QCOMPARE(fillOf(d, 2), kWhite);
}

void TestLabelPrintPrep::enterAndEscDoNothing() {
    bool stillOpen = false;
    QStringList seenMessages;
    whenModal([&](TLabelPrintPrep &d) {
        // Return, Enter and Escape are tried with the focus on the dialog, then on Print, then on
        // Cancel.
        for (QWidget *focus : {static_cast<QWidget *>(&d), static_cast<QWidget *>(d.BitBtn1),
                               static_cast<QWidget *>(d.BitBtn3)}) {
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Return);
            QTest::keyClick(focus, Qt::Key_Enter);
            QTest::keyClick(focus, Qt::Key_Escape);
        }
        stillOpen = d.isVisible();
        seenMessages = texts(m_messages);
        // The dialog is closed through Cancel's handler, so no key is what closed it.
        d.BitBtn3Click();
    });
    TLabelPrintPrep d;
    setInputs(d, addressSheet());
    QCOMPARE(d.exec(), TLabelPrintPrep::mrCancel);
    QVERIFY(stillOpen);
    // No message was shown, so Print never ran, and the selection is unchanged.
    QVERIFY(seenMessages.isEmpty());
    QCOMPARE(checkedIndexes(d).size(), 30);
}

void TestLabelPrintPrep::printReturnsTheChoice() {
    whenModal([](TLabelPrintPrep &d) {
        QTest::mouseClick(d.Selectnone, Qt::LeftButton);
        QTest::mouseClick(d.PaintBox1, Qt::LeftButton, {}, d.LabelRects[4].center());
        QTest::mouseClick(d.PaintBox1, Qt::LeftButton, {}, d.LabelRects[29].center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);  // "&Print"
        // QTRY_VERIFY is needed because the mnemonic's click arrives a moment after the key.
        QTRY_VERIFY(!d.isVisible());
    });
    TLabelPrintPrep d;
    setInputs(d, addressSheet());
    // Print ends exec with 99; only the two labels pressed stay checked, and Copies keeps 1
    // because Setup was never used.
    QCOMPARE(d.exec(), 99);
    QCOMPARE(checkedIndexes(d), (QList<int>{4, 29}));
    QCOMPARE(d.PrintDialog1.Copies, 1);
}

void TestLabelPrintPrep::cancelAndHelp() {
    QList<int> topics;
    whenModal([&topics](TLabelPrintPrep &d) {
        // Help is routed to this hook, which records the context number instead of opening help.
        d.showHelpTopic = [&topics](int context) { topics << context; };
        QTest::mouseClick(d.Helpbutton, Qt::LeftButton);
        QVERIFY(d.isVisible());
        QTest::mouseClick(d.BitBtn3, Qt::LeftButton);
    });
    TLabelPrintPrep d;
    setInputs(d, addressSheet());
    // Cancel gives 2, and Help did not close the dialog before it.
    QCOMPARE(d.exec(), 2);
    QCOMPARE(topics, QList<int>{1002});
    // Closing the window any other way is Cancel too.
    whenModal([](TLabelPrintPrep &d) { d.close(); });
    QCOMPARE(d.exec(), 2);
}

void TestLabelPrintPrep::setupTakesPrinterAndCopies() {
    QPrinter printer;
    TLabelPrintPrep d;
    d.PrintDialog1.Printer = &printer;
    int shownCopies = 0;
    int answer = 3;
    bool confirm = true;
    QWidget *shownOver = nullptr;
    QPrinter *shownOn = nullptr;
    // The hook records what it was shown, sets the printer's copy count to answer and returns
    // confirm as the user's acceptance.
    d.PrintDialog1.exec = [&](QWidget *parent, QPrinter &p) {
        shownOver = parent;
        shownOn = &p;
        shownCopies = p.copyCount();
        p.setCopyCount(answer);
        return confirm;
    };
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    QCOMPARE(shownOver, &d);
    QCOMPARE(shownOn, &printer);
    // The printer starts at one copy.
    QCOMPARE(shownCopies, 1);
    QCOMPARE(d.PrintDialog1.Copies, 3);
    // The program repeats the page itself: the printer is not left making copies of its own.
    QCOMPARE(printer.copyCount(), 1);

    // Opened again, the dialog shows the count chosen; cancelled, nothing changes.
    confirm = false;
    answer = 7;
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    // The stored Copies is put on the printer before the dialog is shown, even though the printer
    // was reset to 1 after the first run.
    QCOMPARE(shownCopies, 3);
    QCOMPARE(d.PrintDialog1.Copies, 3);
    QCOMPARE(printer.copyCount(), 1);
}

void TestLabelPrintPrep::chooseFromAPage() {
    PageModel page;
    TLabelLayoutRecord layout = addressSheet();
    // The gutters reach the dialog as doubles, and the negative one arrives unchanged.
    layout.HorizontalGutter = 250;
    layout.VerticalGutter = -5;
    page.AddLayout(layout);
    page.ApplyLayout("Address", false);
    // LabelStorage counts from 1, so labels 1 and 6 become indexes 0 and 5, the only non-empty
    // ones below.
    page.LabelStorage(1)->setRtfText(RichText::fromPlainText(QStringLiteral("Ada Lovelace")));
    page.LabelStorage(6)->setRtfText(RichText::fromPlainText(QStringLiteral("Charles Babbage")));

    TLabelPrintPrep *seen = nullptr;
    QList<bool> empties;
    whenModal([&](TLabelPrintPrep &d) {
        seen = &d;
        QCOMPARE(d.LabelWidth, 2625);
        QCOMPARE(d.HorizontalPitch, 2750);
        QCOMPARE(d.PageHeight, 11000);
        QCOMPARE(d.HorizontalGutter, 250.0);
        QCOMPARE(d.VerticalGutter, -5.0);
        for (int i = 0; i < 30; ++i)
            empties << d.LabelEmpty[std::size_t(i)];
        QVERIFY(d.PreviewButton->isVisible());
        QVERIFY(d.PreviewButton->geometry().right() < d.width());
        QVERIFY(!d.PreviewButton->geometry().intersects(d.PagePanel->geometry()));
        d.PrintDialog1.exec = [](QWidget *, QPrinter &p) {
            p.setCopyCount(2);
            return true;
        };
        // Setup takes 2 copies, then label 0 is unchecked and Print pressed.
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
        QTest::mouseClick(d.PaintBox1, Qt::LeftButton, {}, d.LabelRects[0].center());
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    PrintSelectionRequest request;
    request.page = &page;
    // runLabelPrintPrep fills the dialog from the page, runs it, and returns the result, the
    // copies and the flags.
    const PrintSelectionAnswer choice = runLabelPrintPrep(request);
    QVERIFY(seen);
    QCOMPARE(choice.ModalResult, 99);
    QCOMPARE(choice.Copies, 2);
    QVERIFY(!choice.LabelChecked[0]);
    // Index 500 is far past the 30 labels on the page, and it stays true.
    QVERIFY(choice.LabelChecked[1] && choice.LabelChecked[5] && choice.LabelChecked[500]);
    QList<bool> expectedEmpties(30, true);
    expectedEmpties[0] = expectedEmpties[5] = false;
    QCOMPARE(empties, expectedEmpties);

    // Cancel: nothing to print.
    whenModal([](TLabelPrintPrep &d) { QTest::mouseClick(d.BitBtn3, Qt::LeftButton); });
    // Cancel gives 2.
    QCOMPARE(runLabelPrintPrep(request).ModalResult, 2);
}

QTEST_MAIN(TestLabelPrintPrep)
#include "tst_prelpr.moc"
