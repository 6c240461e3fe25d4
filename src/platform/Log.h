#pragma once
// Logging categories for the places where the program falls back quietly: a catalogue that
// stopped early, a settings write that failed, a recent-files entry that was skipped. Nothing is
// printed by default (the lines are info level); QT_LOGGING_RULES="quillmark.*=true" shows them.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcReaders)  // "quillmark.readers": file formats read leniently
Q_DECLARE_LOGGING_CATEGORY(lcFiles)    // "quillmark.files": settings, recent files, documents
