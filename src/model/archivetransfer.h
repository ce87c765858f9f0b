#pragma once
// The ten archive commands of the File menu: export and import of a client,
// the database, a year, a tab and the chart of accounts (the formats are in
// archivefiles.h). The client and database panels run as sheets on the main
// window, the others modally; only OK acts.
//
// Exports write the whole archive atomically, so a file of the chosen name is
// replaced only by a complete one; a failed write is shown. Imports read and
// check the whole file first and change the tree only with a file that passed,
// through the shared list controllers: imported clients, years and tabs are
// added and the list rearranged, the database replaces the client list, a
// chart the current client's accounts. A command that needs a selection it
// does not have beeps and does nothing.
#include "model/appdelegate.h"
#include "model/archivefiles.h"
#include "model/sharedcontrollers.h"
#include "platform/panels.h"
#include "platform/services.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace selvano {

// "Error!" with the message (looked up and filled with the file's path) and the reason below it.
void showFileError(const Services& services, const QString& messageKey, const QString& path, const QString& reason);

class ArchiveTransfer : public QObject {
    Q_OBJECT
public:
    ArchiveTransfer(const Services& services, const SharedControllers& controllers, SelvanoAppDelegate* delegate,
                    QObject* parent = nullptr);

    // The window the sheets of the client and database panels belong to.
    void setWindow(QWidget* window) { m_window = window; }

    void exportClient();
    void importClient();
    void exportDatabase();
    void importDatabase();
    void exportYear();
    void importYear();
    void exportTab();
    void importTab();
    void exportAccounts();
    void importAccounts();

    // The import steps after the panel, for a chosen file; false when nothing changed.
    bool importClientFrom(const QString& path);
    bool importDatabaseFrom(const QString& path);
    bool importYearFrom(const QString& path);
    bool importTabFrom(const QString& path);
    bool importAccountsFrom(const QString& path);

private:
    QString loc(const QString& key) const;
    // Writes the archive; shows the failure.
    bool write(const QString& path, const QByteArray& bytes);
    // The checked records of the file, or none after the error was shown.
    std::optional<RecordList> read(const QString& path, ArchiveKind kind);
    SavePanelOptions saveOptions(ArchiveKind kind, const QString& title, const QString& proposedName) const;
    OpenPanelOptions openOptions(ArchiveKind kind, const QString& title) const;
    // "Watch Out!" with the message and the confirming button first; true when confirmed.
    bool confirm(const QString& messageKey, const QString& confirmKey);

    Services m_s;
    SharedControllers m_ctl;
    SelvanoAppDelegate* m_delegate;
    QPointer<QWidget> m_window;
};

} // namespace selvano
