/*
 * A dialog for choosing a font face, size, four style effects and a colour from a list. Every
 * control change reruns updateSample, which builds the font through currentFont and shows it in
 * the chosen colour on white. setCurrentFont and setColor load a choice into the controls, and
 * currentFont and color read it back. The family is kept in m_family rather than read from the
 * face box, so a face the machine lacks survives. The constructor ends by loading Arial 10 in
 * black through those same setters.
 */
#include "FontDialog.h"

#include "Services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
// Bounds for the size box's validator, and the clamp range used by setCurrentFont and currentFont.
constexpr int kMinimumPoints = 1, maximumPoints = 1638;  // points

// A solid 16 by 12 block shown beside each colour name and each custom colour.
QIcon swatch(const QColor &color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    return QIcon(pixmap);
}
}  // namespace

// Built once on first call, and the order here is the order of the colour list. setColor matches a
// colour against these entries before adding a custom one.
const QList<QPair<QString, QColor>> &TFontDialog::basicColours() {
    static const QList<QPair<QString, QColor>> colours = {
        {QStringLiteral("Black"), QColor(0, 0, 0)},        {QStringLiteral("Maroon"), QColor(128, 0, 0)},
        {QStringLiteral("Green"), QColor(0, 128, 0)},      {QStringLiteral("Olive"), QColor(128, 128, 0)},
        {QStringLiteral("Navy"), QColor(0, 0, 128)},       {QStringLiteral("Purple"), QColor(128, 0, 128)},
        {QStringLiteral("Teal"), QColor(0, 128, 128)},     {QStringLiteral("Gray"), QColor(128, 128, 128)},
        {QStringLiteral("Silver"), QColor(192, 192, 192)}, {QStringLiteral("Red"), QColor(255, 0, 0)},
        {QStringLiteral("Lime"), QColor(0, 255, 0)},       {QStringLiteral("Yellow"), QColor(255, 255, 0)},
        {QStringLiteral("Blue"), QColor(0, 0, 255)},       {QStringLiteral("Fuchsia"), QColor(255, 0, 255)},
        {QStringLiteral("Aqua"), QColor(0, 255, 255)},     {QStringLiteral("White"), QColor(255, 255, 255)},
    };
    return colours;
}

TFontDialog::TFontDialog(QWidget *parent) : QDialog(parent, DialogWindowFlags()) {
    setWindowTitle(QStringLiteral("Font"));
    // The widgets are created without a parent; adding them to the layouts below places them in
    // the dialog.
    m_face = new QFontComboBox;
    m_size = new QComboBox;
    m_size->setEditable(true);
    // Typed text must be an integer from 1 to 1638; the listed sizes are presets, not the only
    // choices.
    m_size->setValidator(new QIntValidator(kMinimumPoints, maximumPoints, m_size));
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_size->addItem(QString::number(size));
    m_bold = new QCheckBox(QStringLiteral("&Bold"));
    m_italic = new QCheckBox(QStringLiteral("&Italic"));
    m_underline = new QCheckBox(QStringLiteral("&Underline"));
    m_strikeout = new QCheckBox(QStringLiteral("Stri&keout"));
    m_colour = new QComboBox;
    for (const auto &[name, colour] : basicColours())
        m_colour->addItem(swatch(colour), name, colour);
    m_sample = new QLabel(QStringLiteral("AaBbYyZz"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(220, 60);
    m_sample->setFrameShape(QFrame::StyledPanel);
    // The sample is the text as it prints: the chosen colour on white label paper, whatever the
    // desktop's palette (black text on a dark window could not be read).
    m_sample->setAutoFillBackground(true);

    // The typing fields inside the two lists are what a screen reader meets first.
    m_face->lineEdit()->setAccessibleName(QStringLiteral("Font"));
    m_size->lineEdit()->setAccessibleName(QStringLiteral("Size"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Font:"), m_face);
    form->addRow(QStringLiteral("&Size:"), m_size);
    form->addRow(QStringLiteral("&Colour:"), m_colour);
    auto *effects = new QGroupBox(QStringLiteral("Style and effects"));
    auto *effectsLayout = new QVBoxLayout(effects);
    for (QCheckBox *box : {m_bold, m_italic, m_underline, m_strikeout})
        effectsLayout->addWidget(box);
    auto *sampleBox = new QGroupBox(QStringLiteral("Sample"));
    (new QVBoxLayout(sampleBox))->addWidget(m_sample);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(effects);
    layout->addWidget(sampleBox);
    layout->addWidget(buttons);

    // Choosing a face replaces m_family. setCurrentFont blocks this signal, so that the face the
    // box falls back to cannot overwrite the family it was given.
    connect(m_face, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        m_family = font.family();
        updateSample();
    });
    // Fires on every keystroke in the size field too, so the sample follows partly typed sizes.
    connect(m_size, &QComboBox::currentTextChanged, this, &TFontDialog::updateSample);
    connect(m_colour, &QComboBox::currentIndexChanged, this, &TFontDialog::updateSample);
    for (QCheckBox *box : {m_bold, m_italic, m_underline, m_strikeout})
        connect(box, &QCheckBox::toggled, this, &TFontDialog::updateSample);

    // Going through the public setters leaves the controls, m_family and the sample in step from
    // the start.
    QFont initial(QStringLiteral("Arial"));
    initial.setPointSize(10);
    setCurrentFont(initial);
    setColor(Qt::black);
}

void TFontDialog::setCurrentFont(const QFont &font) {
    const QString family = font.family();
    {
        // Without the blocker, setCurrentFont on the box would emit currentFontChanged and replace
        // m_family with a substitute family.
        const QSignalBlocker block(m_face);
        m_face->setCurrentFont(font);
        // A face this machine lacks is shown under its own name, not under the name of the
        // face the font system would print it with: Ok keeps the person's choice.
        m_face->setEditText(family);
    }
    m_family = family;
    // A font sized in pixels reports -1 here, so the size falls back to 10. An oversized 2000 is
    // clamped to 1638.
    const int points = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    m_size->setCurrentText(QString::number(qBound(kMinimumPoints, points > 0 ? points : 10, maximumPoints)));
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
    m_strikeout->setChecked(font.strikeOut());
    updateSample();
}

QFont TFontDialog::currentFont() const {
    QFont font(m_family);
    bool ok = false;
    // While the field is empty or not a number, ok is false and the font gets 10 points.
    const int size = m_size->currentText().toInt(&ok);
    font.setPointSize(ok ? qBound(kMinimumPoints, size, maximumPoints) : 10);
    font.setBold(m_bold->isChecked());
    font.setItalic(m_italic->isChecked());
    font.setUnderline(m_underline->isChecked());
    font.setStrikeOut(m_strikeout->isChecked());
    return font;
}

void TFontDialog::setColor(const QColor &color) {
    // An invalid colour becomes black; converting to RGB puts every comparison below in one colour
    // spec.
    const QColor wanted = color.isValid() ? color.toRgb() : QColor(Qt::black);
    int index = -1;
    // rgb() is always opaque, so colours differing only in alpha match the same entry. A colour
    // added earlier as Custom is found here again and is not added twice.
    for (int i = 0; i < m_colour->count(); ++i) {
        if (m_colour->itemData(i).value<QColor>().rgb() == wanted.rgb())
            index = i;
    }
    if (index < 0) {
        // An unknown colour is appended as a Custom entry and stays in the list for later calls.
        m_colour->addItem(swatch(wanted), QStringLiteral("Custom"), wanted);
        index = m_colour->count() - 1;
    }
    m_colour->setCurrentIndex(index);
    updateSample();
}

QColor TFontDialog::color() const {
    return m_colour->currentData().value<QColor>();
}

void TFontDialog::updateSample() {
    // Returns early if a signal arrives before the sample label exists.
    if (!m_sample)
        return;
    QFont font = currentFont();
    // A 72-point choice shows at 36 here, while currentFont still returns 72.
    font.setPointSize(qMin(font.pointSize(), 36));  // the sample box stays a sample
    m_sample->setFont(font);
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, color());
    m_sample->setPalette(palette);
}
