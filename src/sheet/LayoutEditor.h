#pragma once
// The editor of the person's own layouts, opened by "New Layout..." and "Edit Layout..." in
// Select Layout: the grid (across, down), the label's size, margins, pitches, gutters, the
// writable area's inset and the paper, in inches or millimetres, with a live miniature of the
// sheet. The layout is checked as it is typed (LayoutCheck, and a unique name that Windows-1252
// can hold); "Save" stays disabled while a problem shows. The values are held in thousandths of
// an inch, so switching units never changes a layout.

#include "sheet/LayoutRecord.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The sheet drawn to fit the widget: page, labels, and each label's writable area; labels that
// break a check are drawn in red.
class LayoutMiniature : public QWidget {
    Q_OBJECT
public:
    explicit LayoutMiniature(QWidget *parent = nullptr);
    void setLayout(const TLabelLayoutRecord &layout);
    const TLabelLayoutRecord &layout() const { return m_layout; }
    QSize sizeHint() const override { return QSize(300, 380); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TLabelLayoutRecord m_layout;
};

class TEditLayout : public QDialog {
    Q_OBJECT
public:
    explicit TEditLayout(QWidget *parent = nullptr);

    // The layout the form starts from; its reserved fields and stripe style are kept.
    void setLayout(const TLabelLayoutRecord &layout);
    // The layout as the form stands.
    TLabelLayoutRecord layout() const;
    // The problem a person must fix first, as shown; empty when the layout can be saved.
    QString problem() const;

    // True when another layout already has the name; set by the caller.
    std::function<bool(const QByteArray &name)> nameTaken;
    // Saves the layout; returns an error message, or empty when it was saved. "Save" closes the
    // dialog only after this succeeded.
    std::function<QString(const TLabelLayoutRecord &layout)> save;

    // Prints the alignment sheet of a layout (its label outlines on plain paper) over a parent
    // window. Installed by the application, whose print module lives above this dialog; while it
    // is empty no button offers it.
    static std::function<void(const TLabelLayoutRecord &layout, QWidget *parent)> printAlignmentSheet;

    enum Field {
        LabelWidthField,
        LabelHeightField,
        LeftMarginField,
        TopMarginField,
        HorizontalPitchField,
        VerticalPitchField,
        HorizontalGutterField,
        VerticalGutterField,
        InsetSidewaysField,
        InsetUpDownField,
        PageWidthField,
        PageHeightField,
        kFieldCount
    };
    static constexpr int kOtherPaper = 4;  // PaperBox entry of a page of its own size

    QLineEdit *NameEdit;
    QComboBox *UnitsBox;  // "Inches", "Millimetres"
    QComboBox *PaperBox;  // Letter, A4, Letter Landscape, A4 Landscape, Other size
    QSpinBox *AcrossSpin;
    QSpinBox *DownSpin;
    QDoubleSpinBox *lengthSpins[kFieldCount];
    LayoutMiniature *Miniature;
    QLabel *ProblemLabel;
    QPushButton *SaveButton;
    QPushButton *CancelButton;
    QPushButton *AlignmentButton;  // shown when Select Layout's alignment-sheet printer is set

private:
    void showLengths();
    void lengthEdited(int field);
    void paperChosen(int index);
    void refresh();
    void SaveButtonClick();

    std::int32_t m_thou[kFieldCount] = {};
    TLabelLayoutRecord m_start;
    bool m_showing = false;
    QString m_saveError;
};
