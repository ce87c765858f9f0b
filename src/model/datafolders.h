#pragma once
// The three folders the user chooses in the preferences: the database folder
// (`customLocationPath`, used while `useCustomLocation` is on), the backup
// folder (`prefsBackupPath`) and the attachments folder (`prefsDocPath`).
// Each choice runs a modal folder panel; a folder that is one of the other two
// is refused with a message and resets its setting, so the three can never
// name one folder. Folders compare by their resolved paths: a trailing "/" or
// a symbolic link does not hide that two settings name one folder.
#include "platform/services.h"

#include <QString>

namespace selvano {

class DataFolders {
public:
    explicit DataFolders(const Services& services);

    // The preferences' choose buttons.
    void setLibraryPath();
    void setBackupPath();
    void setDocumentsPath();
    // The box "keep the database in a folder of my choice": on uses the stored folder when it
    // is one, else asks for it at once (setLibraryPath); without a folder chosen the box stays
    // off and the database where it is. Off goes back to the default folder.
    void setUseCustomLocation(bool on);

    // Whether two folder paths name one folder: resolved when the folder exists,
    // else cleaned ("/x/Backup/" and "/x/Backup" match). An empty path matches nothing.
    static bool sameFolder(const QString& a, const QString& b);

private:
    // The folder chosen in a modal panel; empty when the user cancelled.
    QString chooseFolder(const QString& titleKey);
    void refuse(const QString& messageKey);
    QString loc(const QString& key) const;

    Services m_s;
};

} // namespace selvano
