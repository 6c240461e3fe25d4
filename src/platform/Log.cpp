#include "platform/Log.h"

// Warnings stay on as Qt's default; the info lines these categories carry are off until asked for.
Q_LOGGING_CATEGORY(lcReaders, "quillmark.readers", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFiles, "quillmark.files", QtWarningMsg)
