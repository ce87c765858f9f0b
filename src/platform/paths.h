#pragma once
// Where the program's folders are on Linux. The one place that knows the
// mapping of the desktop platform's folders:
//   ~/Library/Application Support/NAME/  ->  $XDG_DATA_HOME/NAME/  (~/.local/share/NAME/)
//   ~/Documents/                         ->  the XDG documents folder
//   ~/Desktop/                           ->  the XDG desktop folder
//   any other ~/...                      ->  the home folder
// Folder names end in "/". Nothing here creates a folder.
//
// A data folder the user chose (`customLocationPath`) is used exactly as it
// was stored, never expanded or mapped: don't pass it through mapPlatformPath.
#include <QString>

namespace selvano {

class Paths {
public:
    // The roots everything else derives from; tests give their own.
    struct Roots {
        QString home;      // the home folder
        QString dataHome;  // $XDG_DATA_HOME
        QString documents; // XDG documents folder
        QString desktop;   // XDG desktop folder
        QString resources; // the program's resources
    };

    Paths(); // the roots of this user and this installation (systemRoots())
    explicit Paths(Roots roots);

    // Reads the environment: HOME, XDG_DATA_HOME, the XDG user folders
    // (user-dirs.dirs) and the resources folder (see resourcesFolder()).
    static Roots systemRoots();

    const Roots& roots() const { return m_roots; }

    QString homeFolder() const;
    // The program's own support folder: $XDG_DATA_HOME/brevalo/.
    QString supportFolder() const;
    // The support folder of another program (Winston, Planmacher): $XDG_DATA_HOME/NAME/.
    QString applicationSupportFolder(const QString& name) const;
    QString documentsFolder() const;
    QString desktopFolder() const;
    // The shipped resources: $SELVANO_RESOURCES when set; for an installed
    // program ../share/selvano beside the executable; otherwise resources/ of
    // the source tree this was built from.
    QString resourcesFolder() const;
    QString resourcePath(const QString& name) const;

    // Maps a platform path written with "~" to its Linux place (table above).
    // Paths without a leading "~/" (or that are not "~") come back unchanged.
    QString mapPlatformPath(const QString& path) const;
    // The program's "expand the tilde": the same mapping.
    QString expandTilde(const QString& path) const { return mapPlatformPath(path); }

private:
    Roots m_roots;
};

} // namespace selvano
