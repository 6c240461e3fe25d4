#pragma once
// The small dialog of Calibrate from Sheet: the four readings of a printed alignment sheet, in
// hundredths of an inch as the scales show them (-20..20, + to the right and down).

#include "sheet/Calibration.h"

#include <QDialog>
#include <optional>

class QSpinBox;
class QPushButton;

class TAlignmentReadings : public QDialog {
    Q_OBJECT
public:
    explicit TAlignmentReadings(QWidget *parent = nullptr);

    AlignmentReadings readings() const;

    QSpinBox *FirstAcross;
    QSpinBox *FirstDown;
    QSpinBox *LastAcross;
    QSpinBox *LastDown;
    QPushButton *OKButton;
    QPushButton *Cancelbutton;
};

// Shows the dialog modally; the readings on Ok, nothing on Cancel.
std::optional<AlignmentReadings> runAlignmentReadingsDialog(QWidget *parent);
