// The page document file: a header list (1, 33), the layout list, then one list per label
// holding the label storage's component record.
#include "platform/WholeFileWriter.h"
#include "sheet/Filer.h"
#include "sheet/LayoutCatalogue.h"
#include "sheet/PageModel.h"
#include "sheet/RtfStorageComponent.h"

#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFile>

void PageModel::saveTo(QIODevice &out) const {
    FilerWriter writer(out);
    writer.writeListBegin();
    writer.writeInteger(1);
    writer.writeInteger(33);
    writer.writeListEnd();
    writer.writeListBegin();
    WriteLayoutRecord(writer, m_current);
    writer.writeListEnd();
    for (int n = 1; n <= m_labelsPerPage; ++n) {
        TWPRtfStorage empty;
        TWPRtfStorage *storage = m_slots[std::size_t(n)] ? m_slots[std::size_t(n)].get() : &empty;
        writer.writeListBegin();
        writer.writeRootComponent(RtfStorageComponent(*storage));
        writer.writeListEnd();
    }
}

void PageModel::SaveToFile(const QString &path) const {
    // The whole document is built in memory (at most 200 labels) and then written in one go, so
    // that a failed write can leave the previous file as it was.
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    saveTo(document);
    switch (writeWholeFile(path, document.data())) {
        case FileWriteResult::Written:
            return;
        case FileWriteResult::CannotCreate:
            throw FilerError::cannotCreate(path);
        case FileWriteResult::NotRegularFile:
            throw FilerError(fileWriteProblem(FileWriteResult::NotRegularFile, path));
        case FileWriteResult::WriteFailed:
            throw FilerError::writeError();
    }
}

void PageModel::loadFrom(QIODevice &in) {
    FilerReader reader(in);
    reader.readListBegin();
    reader.readInteger();  // the header's two values are not examined
    reader.readInteger();
    reader.readListEnd();

    TLabelLayoutRecord layout;
    reader.readListBegin();
    ReadLayoutRecord(reader, layout);
    reader.readListEnd();
    const std::int64_t count = layout.labelCount();
    if (count < 1 || count > kMaxLabels)
        throw FilerError::invalidValue();

    std::array<std::unique_ptr<TWPRtfStorage>, kMaxLabels + 1> labels;
    for (int n = 1; n <= int(count); ++n) {
        labels[std::size_t(n)] = std::make_unique<TWPRtfStorage>();
        RtfStorageComponent component(*labels[std::size_t(n)]);
        reader.readListBegin();
        reader.readRootComponent(component);
        reader.readListEnd();
    }

    // Complete: only now does the page change.
    m_current = layout;
    m_labelsPerPage = int(count);
    m_slots = std::move(labels);
}

void PageModel::LoadFromFile(const QString &path) {
    QFile file;
    if (!openRegularFile(file, path))
        throw FilerError::cannotOpen(path);
    // Refused before anything is read: a document this large is damage or an attack, and
    // reading it would take time and memory out of all proportion.
    if (file.size() > kMaxDocumentBytes)
        throw FilerError::invalidValue();
    loadFrom(file);
}
