#include "platform/SpinButton.h"

#include "platform/RptSpeedButton.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// Drawn over the arrows, letting the mouse through, so the focus shows without taking room
// from the small buttons.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        // The highlight colour rather than the style's focus rectangle, which some styles draw
        // only after keyboard navigation: Up and Down act here from the moment it has the focus.
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

TRptSpeedButton *arrow(QWidget *parent, Qt::ArrowType type) {
    auto *button = new TRptSpeedButton(parent);
    button->setArrowType(type);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

TSpinButton::TSpinButton(QWidget *parent)
    : QWidget(parent),
      m_up(arrow(this, Qt::UpArrow)),
      m_down(arrow(this, Qt::DownArrow)),
      m_focusFrame(new FocusFrame(this)) {
    setFocusPolicy(Qt::TabFocus);
    m_focusFrame->hide();
    // Named for screen readers and for tests that find controls by name.
    m_up->setAccessibleName(QStringLiteral("Up"));
    m_down->setAccessibleName(QStringLiteral("Down"));
    connect(m_up, &QAbstractButton::clicked, this, &TSpinButton::UpClick);
    connect(m_down, &QAbstractButton::clicked, this, &TSpinButton::DownClick);
    resize(23, 39);
    placeArrows();
}

void TSpinButton::resizeEvent(QResizeEvent *) {
    placeArrows();
}

void TSpinButton::placeArrows() {
    const int upHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    m_down->setGeometry(0, upHeight, width(), height() - upHeight);
    m_focusFrame->setGeometry(rect());
    m_focusFrame->raise();
}

void TSpinButton::keyPressEvent(QKeyEvent *event) {
    // The keyboard repeats a held key by itself, so a key acts once per press it reports.
    if (event->key() == Qt::Key_Up)
        emit UpClick();
    else if (event->key() == Qt::Key_Down)
        emit DownClick();
    else
        QWidget::keyPressEvent(event);
}

void TSpinButton::focusInEvent(QFocusEvent *event) {
    m_focusFrame->show();
    QWidget::focusInEvent(event);
}

void TSpinButton::focusOutEvent(QFocusEvent *event) {
    m_focusFrame->hide();
    QWidget::focusOutEvent(event);
}
