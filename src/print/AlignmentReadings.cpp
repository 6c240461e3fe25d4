/*
 * Builds the Calibrate from Sheet dialog. readingBox makes four spin boxes, laid out in a grid
 * with the first and last label as rows and across and down as columns, and readings() gathers
 * their values once the dialog is accepted. runAlignmentReadingsDialog ties the two together.
 */
#include "print/AlignmentReadings.h"

#include "platform/Services.h"
#include "sheet/AlignmentSheet.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox *readingBox(QWidget *parent, const QString &name) {
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range is symmetric, so each box takes as much to the left or up as to the right or down.
    // The value is kept in whole hundredths with no conversion.
    box->setRange(-AlignmentSheet::kScaleReachHundredths, AlignmentSheet::kScaleReachHundredths);
    box->setSuffix(QStringLiteral(" /100\""));
    box->setAlignment(Qt::AlignRight);
    return box;
}

}  // namespace

TAlignmentReadings::TAlignmentReadings(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Calibrate from Sheet"));
    auto *explanation = new QLabel(
        QStringLiteral("Lay the printed alignment sheet on a sheet of the labels against a window. On each "
                       "scale, read where the real label's edge lies, in hundredths of an inch (+ to the "
                       "right and down, - to the left and up)."),
        this);
    explanation->setWordWrap(true);
    FirstAcross = readingBox(this, QStringLiteral("FirstAcross"));
    FirstDown = readingBox(this, QStringLiteral("FirstDown"));
    LastAcross = readingBox(this, QStringLiteral("LastAcross"));
    LastDown = readingBox(this, QStringLiteral("LastDown"));
    // Only one box of each row has the row's caption for a buddy: each says what it reads.
    FirstAcross->setAccessibleName(QStringLiteral("First label, left edge (across)"));
    FirstDown->setAccessibleName(QStringLiteral("First label, top edge (down)"));
    LastAcross->setAccessibleName(QStringLiteral("Last label, left edge (across)"));
    LastDown->setAccessibleName(QStringLiteral("Last label, top edge (down)"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Left edge (across)"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Top edge (down)"), this), 0, 2);
    auto *first = new QLabel(QStringLiteral("&First label (top left):"), this);
    // Each row's mnemonic (Alt+F, Alt+L) jumps to that row's across box.
    first->setBuddy(FirstAcross);
    auto *last = new QLabel(QStringLiteral("&Last label (bottom right):"), this);
    last->setBuddy(LastAcross);
    grid->addWidget(first, 1, 0);
    grid->addWidget(FirstAcross, 1, 1);
    grid->addWidget(FirstDown, 1, 2);
    grid->addWidget(last, 2, 0);
    grid->addWidget(LastAcross, 2, 1);
    grid->addWidget(LastDown, 2, 2);

    auto *buttons = new QDialogButtonBox(this);
    OKButton = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // The default button, so Enter in a spin box accepts the dialog.
    OKButton->setDefault(true);
    Cancelbutton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    Cancelbutton->setObjectName(QStringLiteral("Cancelbutton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    setMinimumWidth(420);
    // Focus starts on the first reading so typing can begin at once.
    FirstAcross->setFocus();
}

AlignmentReadings TAlignmentReadings::readings() const {
    // The values go in the order first across, first down, last across, last down; the aggregate
    // only matches while the struct's fields keep that order.
    return AlignmentReadings{FirstAcross->value(), FirstDown->value(), LastAcross->value(),
                             LastDown->value()};
}

std::optional<AlignmentReadings> runAlignmentReadingsDialog(QWidget *parent) {
    TAlignmentReadings dialog(parent);
    CenterForm(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The readings are taken while the dialog still exists, just before it goes out of scope.
    return dialog.readings();
}
