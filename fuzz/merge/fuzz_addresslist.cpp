// Arbitrary bytes as an address list (CSV or vCards, as the program reads a chosen file). Aborts
// when a list that reads is not sound (no rows, a row of the wrong width, column names empty or
// repeated ignoring case, a value beyond the limit, row lines out of order), when the list
// written back as CSV does not read to the same columns and rows, or when a row's label text
// made from every column exceeds the label limits, or a proposed address template cannot be used.
#include "merge/AddressList.h"
#include "merge/ExportColumns.h"
#include "merge/MergeTemplate.h"

#include <QSet>
#include <cstdlib>

namespace {

// The list as CSV, every value quoted. Appended in place: a list of a thousand columns written
// with temporaries for every value took seconds under the sanitizers.
QByteArray asCsv(const AddressList &list) {
    QByteArray out;
    auto line = [&out](const QStringList &values) {
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i)
                out += ',';
            out += '"';
            out += QString(values[i]).replace(u'"', QStringLiteral("\"\"")).toUtf8();
            out += '"';
        }
        out += "\r\n";
    };
    line(list.columns);
    for (const QStringList &row : list.rows)
        line(row);
    return out;
}

void checkSound(const AddressList &list) {
    if (list.columns.isEmpty() || list.rows.isEmpty() || list.rows.size() != list.rows.lines().size())
        std::abort();
    QSet<QString> names;
    for (const QString &name : list.columns) {
        if (name.isEmpty() || names.contains(name.toCaseFolded()))
            std::abort();
        names.insert(name.toCaseFolded());
    }
    int lastLine = 0;
    for (qsizetype r = 0; r < list.rows.size(); ++r) {
        if (list.rows[r].size() != list.columns.size() || list.rows.line(r) <= lastLine)
            std::abort();
        lastLine = list.rows.line(r);
        for (const QString &value : list.rows[r])
            if (value.size() > address_limits::kMaxValueCharacters)
                std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    AddressList list;
    try {
        list = readAddressList(bytes);
    } catch (const AddressListError &error) {
        if (error.message().isEmpty())
            std::abort();
        return 0;
    }
    checkSound(list);

    AddressList again;
    try {
        again = readAddressList(asCsv(list));
    } catch (const AddressListError &) {
        std::abort();  // what was read must write back as a list that reads
    }
    if (again.columns != list.columns || again.rows != list.rows)
        std::abort();

    QList<int> every;
    for (int c = 0; c < list.columns.size(); ++c)
        every.append(c);
    const MergeTemplate merge = MergeTemplate::fromColumns(every, CharFormat{});
    for (qsizetype r = 0; r < std::min<qsizetype>(list.rows.size(), 10); ++r) {
        const RichText text = merge.fill(list.rows[r]);
        if (text.paragraphs.isEmpty() || text.paragraphs.size() > label_limits::kMaxParagraphs ||
            text.toPlainText().size() - (text.paragraphs.size() - 1) > label_limits::kMaxCharacters)
            std::abort();
    }
    // A proposed address template names only columns the list has, and fills within the limits.
    const AddressTemplateProposal proposal = proposeAddressTemplate(list);
    if (proposal.isValid()) {
        try {
            const MergeTemplate address(proposal.richText(CharFormat{}), list.columns);
            for (qsizetype r = 0; r < std::min<qsizetype>(list.rows.size(), 10); ++r)
                if (address.fill(list.rows[r]).paragraphs.size() > label_limits::kMaxParagraphs)
                    std::abort();
        } catch (const MergeError &) {
            std::abort();
        }
    }
    return 0;
}
