/*
 * An application-wide event filter turns a plain F1 press in any window but the help viewer into a
 * help request. The window's class name is looked up in kTopics: a numeric topic opens that topic,
 * anything else opens the contents. install() needs the QApplication to exist, and calls after the
 * first change nothing.
 */
#include "app/HelpKey.h"

#include "platform/Services.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

struct WindowTopic {
    const char *className;
    const char *topic;
};

// Each dialog's topic in the help file (data/help): the numbers its Help button uses too.
constexpr WindowTopic kTopics[] = {
    {"TSelectLayout", "1001"},     {"TLabelPrintPrep", "1002"}, {"TPrintFineTune", "1003"},
    {"TGetSymbol", "1004"},        {"TEditLayout", "1005"},     {"TAlignmentReadings", "1006"},
    {"AddressListDialog", "1007"}, {"TPrintPreview", "1008"},
};

class F1Filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+F1, Ctrl+F1 and the like pass through, since the modifiers must be none at all.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        // The help window answers F1 itself; every other window asks for its own topic.
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        if (window->inherits("HelpViewer"))
            return false;
        const QString topic = HelpKey::topicFor(QString::fromLatin1(window->metaObject()->className()));
        bool number = false;
        // The fallback "contents" is not a number, so it leads to ShowHelpContents.
        const int context = topic.toInt(&number);
        if (number)
            ShowHelpTopic(context);
        else
            ShowHelpContents();
        // Returning true consumes the key, so the focused widget never sees this F1.
        return true;
    }
};

}  // namespace

namespace HelpKey {

void install() {
    static F1Filter *filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new F1Filter(qApp);
    qApp->installEventFilter(filter);
}

QString topicFor(const QString &windowClassName) {
    // The match is exact and case-sensitive; a class that is not listed, such as TMainForm, falls
    // through to "contents".
    for (const WindowTopic &entry : kTopics)
        if (windowClassName == QLatin1String(entry.className))
            return QString::fromLatin1(entry.topic);
    return QStringLiteral("contents");
}

}  // namespace HelpKey
