/*
 * Provides the Edit Layout dialog and its miniature preview of the sheet. The dialog keeps every
 * length in m_thou as thousandths of an inch, shows them in inches or millimetres, and converts an
 * edited value back on each change. layout() rebuilds a record from the starting record plus the
 * current fields. refresh() feeds that record to the miniature and to problem(), and Save is
 * enabled only when no problem is reported. m_showing marks updates made by the code, so that the
 * change signals they raise neither write back into m_thou nor refresh halfway through. Saving,
 * name checks and alignment printing go through callables set from outside.
 */
#include "sheet/LayoutEditor.h"

#include "platform/Contrast.h"
#include "sheet/PageGeometry.h"
#include "stocks/LayoutCheck.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr double kMmPerInch = 25.4;
// Counts up to this may be typed, so that too many labels is told rather than silently refused.
constexpr int kMaxCount = 999;

struct PaperChoice {
    const char *name;
    std::int32_t width, height;
};
// Page sizes are in thousandths of an inch. The row index is used as the paper code from
// LayoutCheck::paperSizeCode, in both setLayout and paperChosen, so the order must match those
// codes.
constexpr PaperChoice kPapers[] = {{"Letter", 8500, 11000},
                                   {"A4", 8268, 11693},
                                   {"Letter Landscape", 11000, 8500},
                                   {"A4 Landscape", 11693, 8268}};

// Entries are indexed by the field constants that setLayout and layout() use with m_thou, so the
// order of this list must match them.
const char *const kFieldLabels[TEditLayout::kFieldCount] = {
    "Label width",         "Label height",       "Left margin",       "Top margin",
    "Horizontal pitch",    "Vertical pitch",     "Horizontal gutter", "Vertical gutter",
    "Text inset sideways", "Text inset up/down", "Page width",        "Page height"};

}  // namespace

LayoutMiniature::LayoutMiniature(QWidget *parent) : QWidget(parent) {
    setMinimumSize(200, 260);
    setAccessibleName(QStringLiteral("Miniature of the sheet"));
}

void LayoutMiniature::setLayout(const TLabelLayoutRecord &layout) {
    m_layout = layout;
    update();
}

void LayoutMiniature::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const TLabelLayoutRecord &l = m_layout;
    if (l.PageWidth <= 0 || l.PageHeight <= 0 || l.PageWidth > LayoutCheck::kMaxLengthThou ||
        l.PageHeight > LayoutCheck::kMaxLengthThou)
        return;
    // Label rectangles in thousandths of an inch: the page panel's own rule at 1000 "pixels"
    // per inch and 100 percent. The picture shows labels that stand past the page too.
    const PageGeometry::ScreenScale thou{1000, 100};
    const bool bad = !LayoutCheck::problem(l).isEmpty();
    // Capped at 200 cells so that a huge count typed into the spins cannot make painting slow.
    const int count = int(std::min<std::int64_t>(l.labelCount(), 200));
    const QRectF page(0, 0, l.PageWidth, l.PageHeight);
    QRectF shown = page;
    // The drawn area grows to cover every cell, so labels that reach past the page stay in view.
    for (int n = 1; n <= count; ++n)
        shown |= QRectF(PageGeometry::LabelCellRects(l, n, thou).rTotal);
    constexpr int kMargin = 6;
    // Fits the covered area inside the widget with a 6-pixel margin on each side. For example, a
    // 212-pixel width with an area 8500 wide gives 200/8500 pixels per thousandth.
    const double scale =
        std::min((width() - 2.0 * kMargin) / shown.width(), (height() - 2.0 * kMargin) / shown.height());
    // This catches a widget smaller than its margins, where the scale would be zero or negative.
    if (!(scale > 0))
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // The transforms apply to points in reverse order. Each point is first moved so that the
    // area's top-left sits at the origin, then scaled, then centred in the widget.
    painter.translate((width() - shown.width() * scale) / 2, (height() - shown.height() * scale) / 2);
    painter.scale(scale, scale);
    painter.translate(-shown.topLeft());
    // Width 0 is Qt's cosmetic pen, which stays one pixel wide whatever the scale.
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    painter.drawRect(page);

    for (int n = 1; n <= count; ++n) {
        const TCellRects cell = PageGeometry::LabelCellRects(l, n, thou);
        const bool outside = !page.contains(QRectF(cell.rTotal));
        // The red outline marks cells off the page only when LayoutCheck reports a problem.
        painter.setPen(QPen(bad && outside ? Qt::red : QColor(0, 70, 160), 0));
        painter.setBrush(bad ? QColor(255, 200, 200, 120) : QColor(200, 220, 255, 160));
        painter.drawRect(cell.rTotal);
        painter.setPen(QPen(Qt::gray, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.rFree);
    }
}

std::function<void(const TLabelLayoutRecord &, QWidget *)> TEditLayout::printAlignmentSheet;

TEditLayout::TEditLayout(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Edit Layout"));
    auto *form = new QFormLayout;
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setMaxLength(200);
    // Names say maker, product and size: the field spans the dialog so they can be read whole.
    auto *nameRow = new QFormLayout;
    nameRow->addRow(QStringLiteral("&Name:"), NameEdit);
    UnitsBox = new QComboBox(this);
    UnitsBox->setObjectName(QStringLiteral("UnitsBox"));
    UnitsBox->addItems({QStringLiteral("Inches"), QStringLiteral("Millimetres")});
    form->addRow(QStringLiteral("&Units:"), UnitsBox);
    PaperBox = new QComboBox(this);
    PaperBox->setObjectName(QStringLiteral("PaperBox"));
    for (const PaperChoice &paper : kPapers)
        PaperBox->addItem(QLatin1String(paper.name));
    PaperBox->addItem(QStringLiteral("Other size"));
    form->addRow(QStringLiteral("&Paper:"), PaperBox);
    AcrossSpin = new QSpinBox(this);
    AcrossSpin->setObjectName(QStringLiteral("AcrossSpin"));
    AcrossSpin->setRange(1, kMaxCount);
    form->addRow(QStringLiteral("Labels &across:"), AcrossSpin);
    DownSpin = new QSpinBox(this);
    DownSpin->setObjectName(QStringLiteral("DownSpin"));
    DownSpin->setRange(1, kMaxCount);
    form->addRow(QStringLiteral("Labels &down:"), DownSpin);
    for (int field = 0; field < kFieldCount; ++field) {
        auto *spin = new QDoubleSpinBox(this);
        spin->setObjectName(QString::fromLatin1(kFieldLabels[field]).remove(u' ').remove(u'/'));
        spin->setAccessibleName(QLatin1String(kFieldLabels[field]));
        spin->setKeyboardTracking(true);
        lengthSpins[field] = spin;
        form->addRow(QLatin1String(kFieldLabels[field]) + u':', spin);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, field] { lengthEdited(field); });
    }

    Miniature = new LayoutMiniature(this);
    ProblemLabel = new QLabel(this);
    ProblemLabel->setObjectName(QStringLiteral("ProblemLabel"));
    ProblemLabel->setWordWrap(true);
    // Dark red where that reads on the dialog's ground, lightened on a dark desktop.
    QPalette warning = ProblemLabel->palette();
    warning.setColor(QPalette::WindowText,
                     Contrast::readableOn(QColor(0xb0, 0, 0), warning.color(QPalette::Window)));
    ProblemLabel->setPalette(warning);

    SaveButton = new QPushButton(QStringLiteral("Save"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    SaveButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    AlignmentButton = new QPushButton(QStringLiteral("Print Alignment Sheet..."), this);
    AlignmentButton->setObjectName(QStringLiteral("AlignmentButton"));
    AlignmentButton->setToolTip(
        QStringLiteral("Print the label outlines on plain paper to hold against the sheet"));
    // Visibility is decided once, at construction, so setting printAlignmentSheet afterwards does
    // not show the button on dialogs that already exist.
    AlignmentButton->setVisible(bool(printAlignmentSheet));

    auto *right = new QVBoxLayout;
    right->addWidget(Miniature, 1);
    right->addWidget(ProblemLabel);
    auto *top = new QHBoxLayout;
    top->addLayout(form);
    top->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(AlignmentButton);
    buttons->addStretch(1);
    buttons->addWidget(SaveButton);
    buttons->addWidget(CancelButton);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(nameRow);
    outer->addLayout(top);
    outer->addLayout(buttons);

    connect(NameEdit, &QLineEdit::textChanged, this, &TEditLayout::refresh);
    connect(AcrossSpin, &QSpinBox::valueChanged, this, &TEditLayout::refresh);
    connect(DownSpin, &QSpinBox::valueChanged, this, &TEditLayout::refresh);
    connect(UnitsBox, &QComboBox::currentIndexChanged, this, &TEditLayout::showLengths);
    connect(PaperBox, &QComboBox::currentIndexChanged, this, &TEditLayout::paperChosen);
    connect(SaveButton, &QPushButton::clicked, this, &TEditLayout::SaveButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(AlignmentButton, &QPushButton::clicked, this, [this] {
        if (printAlignmentSheet)
            printAlignmentSheet(layout(), this);
    });
    // Fills every widget from an empty record, so the dialog is consistent before any caller's
    // layout arrives.
    setLayout(TLabelLayoutRecord{});
}

void TEditLayout::setLayout(const TLabelLayoutRecord &l) {
    // m_start keeps the record's fields that the dialog does not edit; layout() starts from it.
    m_start = l;
    // Guards the setValue calls below, so that their signals do not reach lengthEdited,
    // paperChosen or refresh while the fields are only partly filled.
    m_showing = true;
    NameEdit->setText(l.name());
    // The spins cannot go below 1, so counts of zero or less are shown as 1.
    AcrossSpin->setValue(std::max(1, l.NumberAcross));
    DownSpin->setValue(std::max(1, l.NumberDown));
    const std::int32_t values[kFieldCount] = {l.LabelWidth,
                                              l.LabelHeight,
                                              l.LeftMargin,
                                              l.TopMargin,
                                              l.HorizontalPitch,
                                              l.VerticalPitch,
                                              std::max(0, l.HorizontalGutter),
                                              std::max(0, l.VerticalGutter),
                                              std::max(0, l.FreeLeft),
                                              std::max(0, l.FreeTop),
                                              l.PageWidth,
                                              l.PageHeight};
    std::copy(std::begin(values), std::end(values), m_thou);
    // Metric pages are shown in millimetres, Letter pages in inches.
    UnitsBox->setCurrentIndex(l.PaperSize == 1 || l.PaperSize == 3 ? 1 : 0);
    const int paper = LayoutCheck::paperSizeCode(l.PageWidth, l.PageHeight);
    // A page size that matches no entry in kPapers selects "Other size".
    PaperBox->setCurrentIndex(paper >= 0 ? paper : kOtherPaper);
    m_showing = false;
    showLengths();
}

void TEditLayout::showLengths() {
    const bool mm = UnitsBox->currentIndex() == 1;
    m_showing = true;
    for (int field = 0; field < kFieldCount; ++field) {
        QDoubleSpinBox *spin = lengthSpins[field];
        // Three decimals in inches match whole thousandths exactly. Millimetres show two decimals.
        spin->setDecimals(mm ? 2 : 3);
        spin->setSingleStep(mm ? 0.5 : 0.01);
        spin->setSuffix(mm ? QStringLiteral(" mm") : QStringLiteral(" in"));
        spin->setRange(
            0, mm ? LayoutCheck::kMaxLengthThou * kMmPerInch / 1000 : LayoutCheck::kMaxLengthThou / 1000.0);
        // Worked example: 8500 thousandths shows as 8.500 in, or as 215.90 mm.
        spin->setValue(mm ? m_thou[field] * kMmPerInch / 1000 : m_thou[field] / 1000.0);
    }
    const bool other = PaperBox->currentIndex() == kOtherPaper;
    // Page width and height can be typed only for "Other size"; the named papers fix them.
    lengthSpins[PageWidthField]->setEnabled(other);
    lengthSpins[PageHeightField]->setEnabled(other);
    m_showing = false;
    refresh();
}

void TEditLayout::lengthEdited(int field) {
    if (m_showing)
        return;
    const double value = lengthSpins[field]->value();
    // Rounded to whole thousandths. For example, 100.00 mm gives 3937.007, which is stored as
    // 3937, so a millimetre value may come back slightly different after a round trip.
    m_thou[field] =
        std::int32_t(std::llround(UnitsBox->currentIndex() == 1 ? value * 1000 / kMmPerInch : value * 1000));
    refresh();
}

void TEditLayout::paperChosen(int index) {
    if (m_showing)
        return;
    // Choosing "Other size" keeps the current page size and only unlocks the two fields.
    if (index >= 0 && index < kOtherPaper) {
        m_thou[PageWidthField] = kPapers[index].width;
        m_thou[PageHeightField] = kPapers[index].height;
    }
    showLengths();
}

TLabelLayoutRecord TEditLayout::layout() const {
    TLabelLayoutRecord l = m_start;
    // simplified() trims the name and collapses runs of whitespace to single spaces before it is
    // encoded.
    l.Description = TLabelLayoutRecord::encodeName(NameEdit->text().simplified());
    l.NumberAcross = AcrossSpin->value();
    l.NumberDown = DownSpin->value();
    l.LabelWidth = m_thou[LabelWidthField];
    l.LabelHeight = m_thou[LabelHeightField];
    l.LeftMargin = m_thou[LeftMarginField];
    l.TopMargin = m_thou[TopMarginField];
    l.HorizontalPitch = m_thou[HorizontalPitchField];
    l.VerticalPitch = m_thou[VerticalPitchField];
    l.HorizontalGutter = m_thou[HorizontalGutterField];
    l.VerticalGutter = m_thou[VerticalGutterField];
    l.PageWidth = m_thou[PageWidthField];
    l.PageHeight = m_thou[PageHeightField];
    // Derived from the page dimensions, so a page matching no known paper gets a negative code.
    l.PaperSize = LayoutCheck::paperSizeCode(l.PageWidth, l.PageHeight);
    l.FreeLeft = m_thou[InsetSidewaysField];
    // The right and bottom free edges are the label size less the one inset. For example, a width
    // of 2625 with an inset of 100 gives FreeLeft 100 and FreeRight 2525.
    l.FreeRight = l.LabelWidth - m_thou[InsetSidewaysField];
    l.FreeTop = m_thou[InsetUpDownField];
    l.FreeBottom = l.LabelHeight - m_thou[InsetUpDownField];
    return l;
}

QString TEditLayout::problem() const {
    // The checks run in order: empty name, characters the encoding cannot hold, length, duplicate
    // name, then the geometry. The first failing check supplies the message.
    const QString name = NameEdit->text().simplified();
    if (name.isEmpty())
        return QStringLiteral("Give the layout a name.");
    const QByteArray bytes = TLabelLayoutRecord::encodeName(name);
    TLabelLayoutRecord probe;
    probe.Description = bytes;
    // Encoding the name and then decoding it exposes any character the byte encoding had to
    // replace.
    if (probe.name() != name)
        return QStringLiteral("The name can only hold letters of Western European languages.");
    if (bytes.size() > 200)
        return QStringLiteral("The name is too long.");
    // When no nameTaken callable is set, duplicate names are not checked at all.
    if (nameTaken && nameTaken(bytes))
        return QStringLiteral("Another layout is already called \"%1\".").arg(name);
    return LayoutCheck::problem(layout());
}

void TEditLayout::refresh() {
    if (m_showing)
        return;
    m_saveError.clear();
    Miniature->setLayout(layout());
    const QString text = problem();
    ProblemLabel->setText(text);
    // The same text decides both what is shown and whether Save is enabled, so the two never
    // disagree.
    SaveButton->setEnabled(text.isEmpty());
}

void TEditLayout::SaveButtonClick() {
    // The problem is checked again because the button can be activated in ways other than a click
    // on an enabled button.
    if (!problem().isEmpty())
        return;
    // With no save callable the error is empty, and the dialog simply accepts.
    const QString error = save ? save(layout()) : QString();
    if (!error.isEmpty()) {
        // Nothing is lost: the dialog stays open with the layout as typed.
        ProblemLabel->setText(error);
        return;
    }
    accept();
}
