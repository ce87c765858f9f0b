#pragma once
// What the entries table and the tab table do beyond reordering their rows:
// an entry dragged onto a tab row is copied into that tab, a file or web
// address dropped on the entries table gets a hint, the delete-entry command
// asks before it deletes, and two notifications start the entry imports.
//
// The entry drag. Its start writes the dragged entry's archive (the archive of
// one record, as a tab archive holds its tab) to "temp.item" in the support
// folder, atomically, and puts the same bytes into the drag under
// kEntryArchiveType. A drop on a tab row copies from the drag's own bytes, so
// a failed write of "temp.item" can never make a drop copy the entry of an
// older drag; "temp.item" is the hand-over for other programs and is never read
// here. The copy keeps every key of the entry (UUID, parentTab, filePath, the
// side-ledger marks); no arithmetic runs; the dragged entry stays where it was.
//
// The drop itself only checks and accepts; the copy (with its hint and a
// possible error) runs right after the drop event, on the main loop, so no
// alert opens while the drag is still being finished.
#include "editing/reorderablelist.h"
#include "model/sharedcontrollers.h"
#include "platform/alerts.h"
#include "platform/services.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <functional>

class QTableView;

namespace selvano {

class ArrangedObjectsTableModel;

class EntryListController : public QObject {
    Q_OBJECT
public:
    // The private type under which an entry drag carries the archived entry.
    static const QString kEntryArchiveType;
    // The name of the dragged-entry file in the support folder.
    static const QString kTempItemName;

    EntryListController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~EntryListController() override;

    // Start-up: the observers of GTSELPRONF (runs openProImportSheet at once)
    // and SELBILLIMPORTNF (runs createBillDics 0.1 s later), for the whole run.
    void awakeFromNib();

    // The entry imports these start; they do nothing until an import is connected.
    void setImportHooks(std::function<void()> openProImportSheet, std::function<void()> createBillDics);
    void openProImportSheet();
    void createBillDics();

    // The tables' drag and drop. The view forms set their view up for row
    // drags; the model forms leave the view alone (tests, benchmarks).
    ReorderableList* attachEntriesTable(QTableView* view);
    ReorderableList* attachTabTable(QTableView* view);
    ReorderableList* attachEntriesModel(ArrangedObjectsTableModel* model);
    ReorderableList* attachTabModel(ArrangedObjectsTableModel* model);

    // The delete-entry command (`deleteItemButton`): a beep without a selected
    // entry; in a tab marked as used for a VAT pre-return ("Watch Out!",
    // default "Cancel") or otherwise ("Delete Entry", default "Delete") only
    // "Delete" removes the entry from its tab. Its attached file and ledger lines stay.
    void remove();

    // Copies the archived entry into the tab at that row of the tab table:
    // the hint on the first such copy, the tab selected, the copy added and
    // selected, the entries rearranged. A row that names no tab does nothing;
    // bytes that are no entry give "Entry could not be copied." and add nothing.
    void addDroppedItem(qsizetype dropRow, const QByteArray& archivedEntry);

    // Where the dragged entry is written, and the write itself: the archive of
    // the entry, also when it could not be written (the failure is logged).
    QString tempItemPath() const;
    QByteArray writeDraggedEntry(const Record& entry);

private:
    QString loc(const char* key) const;
    int ask(const QString& title, const QString& message, const QStringList& buttons,
            int cancelButton = kNoCancelButton);
    bool entryDropOnTab(const QMimeData* data, int row, const QModelIndex& parent, bool perform);
    bool urlDropOnEntries(const QMimeData* data, bool perform);

    Services m_s;
    SharedControllers m_ctl;
    QPointer<ReorderableList> m_entries;
    QPointer<ReorderableList> m_tabs;
    std::function<void()> m_openProImportSheet;
    std::function<void()> m_createBillDics;
    bool m_awake = false;
};

} // namespace selvano
