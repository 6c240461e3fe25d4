/*
 * Lengthens the wait before any tool tip appears to 1200 ms by wrapping the application's style in
 * a proxy style, and silences all tool tips through an application-wide event filter whose flag
 * setEnabled flips. The filter is one object, created on first use and owned by qApp. It only
 * takes effect after install, and install must run after the QApplication exists.
 */
#include "app/Hints.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>

namespace {
constexpr int kHintDelayMs = 1200;

class HintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return kHintDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Swallows tool-tip requests while hints are off.
class HintSwitch : public QObject {
public:
    bool on = true;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!on && event->type() == QEvent::ToolTip)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

HintSwitch *hintSwitch() {
    // Made on first use and parented to qApp, so it is deleted with the application; setEnabled
    // before install just sets the flag the filter will read later.
    static HintSwitch *instance = nullptr;
    if (!instance) {
        instance = new HintSwitch;
        instance->setParent(qApp);
    }
    return instance;
}
}  // namespace

namespace Hints {
void install() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // The proxy is built from the current style's name, so it keeps the same look and only changes
    // the tool-tip delay; setStyle takes ownership of it.
    QApplication::setStyle(new HintStyle(QApplication::style()->name()));
    qApp->installEventFilter(hintSwitch());
}

void setEnabled(bool on) {
    hintSwitch()->on = on;
}
}  // namespace Hints
