#include "ProgramFolder.h"

#include "Identity.h"
#include "Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace {
QString g_testFolder;
FolderAccess g_testAccess = FolderAccess::Writable;
std::optional<ProgramPlaces> g_places;

QString withOneSlash(QString folder) {
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// The folder name under the user's config folder and under share/.
const QString kFolderName = QStringLiteral("quillmark");

QString layoutName() {
    // Start-up sets the identity first; a tool that did not still finds the shipped name.
    return GlobalLayoutFileName.isEmpty() ? QStringLiteral("QMKML.LLO") : GlobalLayoutFileName;
}

QString iniName() {
    return (GlobalApplicationPrefix.isEmpty() ? QStringLiteral("QMKML") : GlobalApplicationPrefix) +
           QStringLiteral(".ini");
}
// The person's own layouts, in the program's layout-file format; never the shipped file.
const QString kUserLayoutName = QStringLiteral("QMKUSER.LLO");
}  // namespace

ProgramPlaces chooseProgramPlaces(const ProgramPlacesInput &input) {
    const QString program = withOneSlash(input.programFolder);
    const QString shared = withOneSlash(QDir::cleanPath(program + QStringLiteral("../share/") + kFolderName));
    const bool layoutBeside = QFileInfo(program + layoutName()).isFile();
    const bool layoutShared = QFileInfo(shared + layoutName()).isFile();

    ProgramPlaces places;
    if (input.programFolderWritable && (layoutBeside || !layoutShared)) {
        places.dataFolder = program;
        places.iniFile = program + iniName();
        places.documentFolder = program;
        places.userLayoutFile = program + kUserLayoutName;
        return places;
    }
    places.installed = true;
    // A read-only portable folder (a mounted medium) still has its data beside the executable.
    places.dataFolder = layoutShared ? shared : program;
    places.iniFile = withOneSlash(input.configHome) + kFolderName + u'/' + iniName();
    const bool documentsExist = !input.documentsFolder.isEmpty() && QFileInfo(input.documentsFolder).isDir();
    places.documentFolder = withOneSlash(documentsExist ? input.documentsFolder : input.homeFolder);
    const QString dataHome = input.dataHome.isEmpty()
                                 ? withOneSlash(input.homeFolder) + QStringLiteral(".local/share")
                                 : input.dataHome;
    places.userLayoutFile = withOneSlash(dataHome) + kFolderName + u'/' + kUserLayoutName;
    return places;
}

void decideProgramPlaces() {
    ProgramPlacesInput input;
    input.programFolder = ProgramFolder();
    input.programFolderWritable = g_testFolder.isEmpty() ? QFileInfo(input.programFolder).isWritable()
                                                         : g_testAccess == FolderAccess::Writable;
    input.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    input.documentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    input.homeFolder = QDir::homePath();
    input.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    g_places = chooseProgramPlaces(input);
    // The settings file is written key by key and never makes its own folder; a folder that
    // cannot be made shows as the refused write that the close reports.
    if (g_places->installed && !QDir().mkpath(QFileInfo(g_places->iniFile).absolutePath()))
        qCInfo(lcFiles) << "settings folder not made:" << g_places->iniFile;
    qCInfo(lcFiles) << "program files in" << g_places->dataFolder << "settings in" << g_places->iniFile
                    << "documents in" << g_places->documentFolder;
}

const ProgramPlaces &programPlaces() {
    if (!g_places)
        decideProgramPlaces();
    return *g_places;
}

QString ProgramFolder() {
    if (!g_testFolder.isEmpty())
        return g_testFolder;
    const QString program = QCoreApplication::applicationFilePath();
    const QString folder = program.isEmpty() ? QDir::currentPath() : QFileInfo(program).absolutePath();
    return withOneSlash(folder);
}

void setProgramFolderForTesting(const QString &folder, FolderAccess access) {
    g_testFolder = folder.isEmpty() ? QString() : withOneSlash(folder);
    g_testAccess = access;
    g_places.reset();
}

QString IniFileName() {
    return programPlaces().iniFile;
}

QString layoutFileName() {
    return programPlaces().dataFolder + layoutName();
}

QString userLayoutFileName() {
    return programPlaces().userLayoutFile;
}
