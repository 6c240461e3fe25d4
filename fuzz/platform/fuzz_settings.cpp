// Arbitrary bytes as the settings file. Reads what the program reads at start (preferences,
// placements, the recent-files section), then writes one key in one rewrite. Aborts when the
// written key does not read back, or when a section the write did not touch reads differently.
#include "platform/ProfileFile.h"

#include <QFile>
#include <QString>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

namespace {
QString settingsPath() {
    static const QString path =
        QStringLiteral("/dev/shm/qmk-fuzz-settings-%1.ini").arg(qulonglong(::getpid()));
    return path;
}

struct Snapshot {
    int zoom;
    QString font;
    int left;
    QStringList recent;
    bool operator==(const Snapshot &) const = default;
};

Snapshot read(const ProfileFile &ini) {
    return {ini.readInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 100),
            ini.readString(QStringLiteral("Default Font"), QStringLiteral("Name"), QStringLiteral("Arial")),
            ini.readInteger(QStringLiteral("TMainForm_Placement"), QStringLiteral("Left"), 0),
            ini.readSectionLines(QStringLiteral("MRU"), 400)};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    {
        QFile file(settingsPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const Snapshot before = read(ProfileFile(settingsPath()));
    ProfileFile ini(settingsPath(), ProfileFile::Access::Once);
    if (!(read(ini) == before)) {
        std::fprintf(stderr, "reading once differs from reading each time\n");
        std::abort();
    }
    try {
        ini.writeString(QStringLiteral("Hints"), QStringLiteral("On"), QStringLiteral("1"));
        ini.commit();
    } catch (const ProfileWriteError &) {
        return 0;  // an oversized file is refused for writing
    }
    const ProfileFile after(settingsPath());
    if (after.readString(QStringLiteral("Hints"), QStringLiteral("On"), QString()) != QStringLiteral("1")) {
        std::fprintf(stderr, "written key does not read back\n");
        std::abort();
    }
    if (!(read(after) == before)) {
        std::fprintf(stderr, "a write changed other sections\n");
        std::abort();
    }
    return 0;
}
