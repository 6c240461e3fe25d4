#pragma once
// Where the program keeps its files. Needs no widgets, so model code and the command-line tool
// can use it.
//
// Two arrangements, chosen once (decideProgramPlaces at start-up; the first use chooses when
// nothing did):
// - Beside itself, as in a portable folder or the build folder: the layout and help files, the
//   ini file and new documents all sit in the program folder.
// - Installed: when the program folder cannot be written, or when the layout file is not beside
//   the executable but in ../share/quillmark/ (a prefix the user may write, or root running
//   /usr/bin/quillmark, must not gain an ini file in bin/). The ini file is then
//   $XDG_CONFIG_HOME/quillmark/QMKML.ini (~/.config/quillmark/ by default), documents go to the
//   XDG documents folder when it exists, else the home folder, and the layout and help files are
//   read from ../share/quillmark/ when it holds the layout file, else from the program folder.

#include <QString>

struct ProgramPlaces {
    QString dataFolder;      // the layout file and the help file; ends in '/'
    QString iniFile;         // the ini file's full path
    QString documentFolder;  // the first folder of the file dialogs and of new document names; ends in '/'
    QString userLayoutFile;  // the user's own layouts: QMKUSER.LLO beside the program, or in
                             // $XDG_DATA_HOME/quillmark/ (~/.local/share/quillmark/) when installed
    bool installed = false;  // false: everything beside the executable
};

// What the choice looks at, gathered from the running program and its environment.
struct ProgramPlacesInput {
    QString programFolder;  // ends in '/'
    bool programFolderWritable = false;
    QString configHome;       // $XDG_CONFIG_HOME, or ~/.config
    QString documentsFolder;  // the XDG documents folder, existing or not
    QString homeFolder;
    QString dataHome;  // $XDG_DATA_HOME, or ~/.local/share
};

// The rule above; looks only at which of the folders and layout files exist.
ProgramPlaces chooseProgramPlaces(const ProgramPlacesInput &input);

// Gathers the input, chooses and keeps the result for the life of the program; makes the user's
// config folder when the choice is to keep the settings there.
void decideProgramPlaces();
const ProgramPlaces &programPlaces();

// Folder of QCoreApplication::applicationFilePath, ending in exactly one '/' ("/" for the root).
QString ProgramFolder();

enum class FolderAccess { Writable, ReadOnly };
// Tests point the program at a folder (empty = the executable's folder again, its access as
// found); places are chosen again on next use. The test says whether the folder takes writes:
// no permission bit refuses root.
void setProgramFolderForTesting(const QString &folder, FolderAccess access = FolderAccess::Writable);

// programPlaces().iniFile: QMKML.ini in the program folder or in the user's config folder.
QString IniFileName();
// programPlaces().dataFolder + GlobalLayoutFileName.
QString layoutFileName();
// programPlaces().userLayoutFile.
QString userLayoutFileName();
