// Deliberately wrong: model code including a widget header by its module path. Built only by
// the test beside it, which expects the build to stop with the guard's message.
#include <QtWidgets/QWidget>

int widgetIncludeProbe() {
    return sizeof(QWidget);
}
