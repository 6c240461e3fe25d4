// Arbitrary bytes as the person's layouts file, taken through the catalogue as Select Layout
// takes it and saved as the layout editor saves it. Aborts when listing writes anything beside
// the file; when the save of a file not read in full does not first keep it whole (up to what a
// read takes) as a private "<file>.damaged", or keeps a copy of a complete one; or when the
// saved file does not read back, complete, to the layouts the catalogue held.
#include "sheet/FilerError.h"
#include "sheet/PageModel.h"
#include "stocks/StockCatalogue.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QMKUSER.LLO"));
    const QString copy = path + QStringLiteral(".damaged");
    QFile::remove(copy);
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    bool complete = false;
    readUserLayouts(path, &complete);

    PageModel page;
    StockCatalogue stocks;
    stocks.load(page, path, PeerStocks::Places{});
    if (QFile::exists(copy))
        std::abort();  // listing writes nothing
    const QList<TLabelLayoutRecord> layouts = stocks.userLayouts();
    try {
        saveUserLayouts(path, layouts);
    } catch (const FilerError &) {
        std::abort();  // a regular file in a private folder always takes the save
    }
    if (complete == QFile::exists(copy))
        std::abort();
    if (!complete) {
        QFile kept(copy);
        if (!kept.open(QIODevice::ReadOnly) || kept.readAll() != bytes.left(PageModel::kMaxDocumentBytes + 1))
            std::abort();
        struct stat st {};
        if (::stat(QFile::encodeName(copy).constData(), &st) != 0 || (st.st_mode & 0777) != 0600)
            std::abort();
    }
    bool savedComplete = false;
    if (readUserLayouts(path, &savedComplete) != layouts || !savedComplete)
        std::abort();
    return 0;
}
