#pragma once
// The one way the program writes a file: documents, settings, the person's own layouts, PDFs and
// the alignment sheet all go through writeWholeFile, so a failed write never leaves a damaged
// file behind, even where the folder takes no new files. Needs no widgets.

#include <QByteArray>
#include <QString>

enum class FileWriteResult {
    Written,
    CannotCreate,  // nothing was written: no file can be made or opened there
    WriteFailed,   // the write itself failed; the previous content is back
};

enum class FileSync {
    Synced,    // on disk before the file is replaced (fsync): a document, a layout, a PDF
    Deferred,  // left to the system: a file rewritten once per key, like the settings file
};

// Makes `bytes` the whole content of the file at `path`.
//
// A symbolic link is followed (through a chain of them) and its target written; the link stays
// a link. The bytes normally go to a temporary file beside the target that takes the existing
// file's owner, group and permission bits and is then renamed over it, so the file is replaced
// in one step. Where that cannot be done while keeping the file what it was (the folder takes no
// new files, the owner cannot be given to the new file, or other hard links share the file), the
// file is rewritten in place instead: its previous bytes are held in memory and written back if
// the write fails. Either way a failure leaves the previous content, and a file that did not
// exist before is not left behind. Only a regular file is ever written.
FileWriteResult writeWholeFile(const QString &path, const QByteArray &bytes,
                               FileSync sync = FileSync::Synced);

// "Cannot create file <path>" or "Cannot write file <path>" for a failed write; empty once written.
QString fileWriteProblem(FileWriteResult result, const QString &path);

// Tests: creating the temporary file fails as in a folder that takes no new files, which cannot
// otherwise be shown when the tests run as root.
void refuseTemporaryFilesForTesting(bool refuse);
