/*
 * Loads and writes the layout catalogue. The catalogue is a header list of two integers, followed
 * by one list per layout. Each layout list holds a description string and the record's fixed
 * number of integers in index order. Loading adds only records whose label count lies between 1
 * and kMaxLabels, and it stops at the first stream error while keeping the layouts already added.
 * The writer emits the same shape.
 */
#include "sheet/LayoutCatalogue.h"

#include "platform/Log.h"

#include "sheet/Filer.h"
#include "sheet/PageModel.h"

#include "platform/RegularFile.h"

#include <QFile>

void ReadLayoutRecord(FilerReader &reader, TLabelLayoutRecord &record) {
    record.Description = reader.readString();
    for (int i = 0; i < TLabelLayoutRecord::kIntegerCount; ++i)
        record.integer(i) = reader.readInteger();
}

void WriteLayoutRecord(FilerWriter &writer, const TLabelLayoutRecord &record) {
    writer.writeString(record.Description);
    for (int i = 0; i < TLabelLayoutRecord::kIntegerCount; ++i)
        writer.writeInteger(record.integer(i));
}

void LoadLLOStream(PageModel &page, QIODevice &in) {
    FilerReader reader(in);
    reader.readListBegin();
    // Both header integers are read only to move past them; their values are not used.
    reader.readInteger();
    reader.readInteger();
    reader.readListEnd();
    // The header is read outside the try, so a damaged header propagates to the caller instead of
    // giving an empty catalogue.
    try {
        for (;;) {
            reader.readListBegin();
            TLabelLayoutRecord record;
            ReadLayoutRecord(reader, record);
            // Added before its list end is read: a complete record followed by a stray byte
            // still counts, and the reading stops after it.
            const std::int64_t count = record.labelCount();
            // Records with zero, negative or oversized label counts are skipped silently, but
            // reading carries on.
            if (count >= 1 && count <= PageModel::kMaxLabels)
                page.AddLayout(record);
            reader.readListEnd();
        }
    } catch (const FilerError &error) {
        // Normally the end of the file: the layouts read so far stay.
        if (reader.remaining() > 0)
            qCInfo(lcReaders) << "layout file: stopped after" << page.LayoutCount() << "layouts,"
                              << reader.remaining() << "bytes left unread:" << error.message();
    }
}

void LoadLLOFile(PageModel &page, const QString &path) {
    QFile file;
    if (!openRegularFile(file, path))
        throw FilerError::cannotOpen(path);
    LoadLLOStream(page, file);
}

// header1 and header2 come from the caller, because the loader discards the values it reads.
void WriteLLOStream(QIODevice &out, const QList<TLabelLayoutRecord> &layouts, std::int32_t header1,
                    std::int32_t header2) {
    FilerWriter writer(out);
    writer.writeListBegin();
    writer.writeInteger(header1);
    writer.writeInteger(header2);
    writer.writeListEnd();
    for (const TLabelLayoutRecord &layout : layouts) {
        writer.writeListBegin();
        WriteLayoutRecord(writer, layout);
        writer.writeListEnd();
    }
}
