// Model targets put this folder first on their include path. Every QtWidgets header includes
// <QtWidgets/qtwidgetsglobal.h>, so model code that reaches for a widget, however it spells the
// include, stops here instead of quietly compiling against a library it does not link.
#error "model code must not include a QtWidgets header: put widgets in the folder's _ui target"
