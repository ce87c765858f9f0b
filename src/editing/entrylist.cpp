/*
 * Lets an entry be dragged from the entries table into a tab, and handles the delete command and
 * two import notifications. A drag start archives the entry through writeDraggedEntry(); a drop on
 * a tab row goes to entryDropOnTab(), which checks it and schedules addDroppedItem() to unarchive
 * and insert the copy. The list stored by attachEntriesModel() ties the two ends together: until
 * it exists, tab drops are refused. Alerts, settings, log, paths and scheduler are optional and
 * tested before use, while the shared list controllers must be set before a drop or a delete.
 */
#include "editing/entrylist.h"

#include "model/archive.h"
#include "model/recordviews.h"
#include "model/tablemodel.h"
#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/mainloop.h"
#include "platform/paths.h"
#include "platform/settings.h"

#include <QDir>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

namespace selvano {

const QString EntryListController::kEntryArchiveType = QStringLiteral("application/x-selvano-entry-archive");
const QString EntryListController::kTempItemName = QStringLiteral("temp.item");

namespace {
// The stored key that silences the first-copy hint; changing its text would bring the hint back
// for users who have already seen it.
const QString kFirstDropBOOL = QStringLiteral("firstDropBOOL");
} // namespace

EntryListController::EntryListController(const Services& services, const SharedControllers& controllers,
                                         QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers)
{
}

// The observers stay registered for the whole run and hold the controller only
// weakly, so nothing here touches the services while the program is torn down.
EntryListController::~EntryListController() = default;

// The lookup key is the English text itself, so without a localizer the result is still readable.
QString EntryListController::loc(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    return m_s.localizer ? m_s.localizer->text(k) : k;
}

// Without an alert service this answers as if the first button had been pressed, so the order of
// the buttons decides what happens unattended: remove() then keeps an entry of a filed tab
// ("Cancel" is first) but deletes any other ("Delete" is first).
int EntryListController::ask(const QString& title, const QString& message, const QStringList& buttons,
                             int cancelButton)
{
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = title;
    a.message = message;
    a.buttons = buttons;
    a.cancelButton = cancelButton;
    return m_s.alerts ? m_s.alerts->runModal(a) : kAlertDefault;
}

// --- start-up and the import notifications ------------------------------------------------

void EntryListController::awakeFromNib()
{
    // A second call must not register the observers again, or each notification would start its
    // import twice. Without a notification service the flag stays false, so a later call can still
    // register.
    if (m_awake || !m_s.notifications)
        return;
    m_awake = true;
    QPointer<EntryListController> self(this);
    m_s.notifications->addObserver(GTSELPRONF, this, [self] {
        if (self)
            self->openProImportSheet();
    });
    m_s.notifications->addObserver(SELBILLIMPORTNF, this, [self] {
        if (!self || !self->m_s.scheduler)
            return;
        // The controller can be destroyed during the 0.1 s wait, hence the second check of the
        // weak pointer inside the delayed call.
        self->m_s.scheduler->performAfterDelay(0.1, [self] {
            if (self)
                self->createBillDics();
        });
    });
}

void EntryListController::setImportHooks(std::function<void()> openProImportSheet, std::function<void()> createBillDics)
{
    m_openProImportSheet = std::move(openProImportSheet);
    m_createBillDics = std::move(createBillDics);
}

void EntryListController::openProImportSheet()
{
    // Calling an empty std::function throws, so an import that is not connected has to be skipped
    // here.
    if (m_openProImportSheet)
        m_openProImportSheet();
}

void EntryListController::createBillDics()
{
    if (m_createBillDics)
        m_createBillDics();
}

// --- the tables ------------------------------------------------------------------------

ReorderableList* EntryListController::attachEntriesModel(ArrangedObjectsTableModel* model)
{
    auto* list = new ReorderableList(model, QString(), model);
    list->extendDrag = [this](RowDragData& data) {
        // The entries are archived in ascending row order; a single selection makes it one.
        QByteArray archive;
        // Each pass replaces the archive and rewrites the temp file, so with several records both
        // end up holding the last one, the lowest selected row.
        for (const RecordPtr& entry : std::as_const(data.records))
            archive = writeDraggedEntry(*entry);
        data.setData(kEntryArchiveType, archive);
    };
    list->foreignDrop = [this](const QMimeData* data, Qt::DropAction, int, const QModelIndex&, bool perform) {
        return urlDropOnEntries(data, perform);
    };
    // entryDropOnTab() accepts only drags that come from this list, so attaching another model
    // makes it the sole valid source. The QPointer turns null if the list is deleted, and tab
    // drops are then refused.
    m_entries = list;
    return list;
}

ReorderableList* EntryListController::attachTabModel(ArrangedObjectsTableModel* model)
{
    auto* list = new ReorderableList(model, QStringLiteral("_TAB"), model);
    list->foreignDrop = [this](const QMimeData* data, Qt::DropAction, int row, const QModelIndex& parent, bool perform) {
        return entryDropOnTab(data, row, parent, perform);
    };
    m_tabs = list;
    return list;
}

ReorderableList* EntryListController::attachEntriesTable(QTableView* view)
{
    auto* model = view ? qobject_cast<ArrangedObjectsTableModel*>(view->model()) : nullptr;
    if (!model)
        return nullptr;
    ReorderableList::configureView(view);
    return attachEntriesModel(model);
}

ReorderableList* EntryListController::attachTabTable(QTableView* view)
{
    // A null view or one showing another kind of model yields nullptr, before the view's settings
    // have been touched.
    auto* model = view ? qobject_cast<ArrangedObjectsTableModel*>(view->model()) : nullptr;
    if (!model)
        return nullptr;
    ReorderableList::configureView(view);
    return attachTabModel(model);
}

bool EntryListController::urlDropOnEntries(const QMimeData* data, bool perform)
{
    // Only a drop that really names a file or web address; a row drag of
    // another table declares the address type without any address.
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return false;
    // While the drag hovers, perform is false and the answer only says whether a drop would be
    // taken; the hint must wait for the real drop.
    if (!perform)
        return true;
    QPointer<EntryListController> self(this);
    const auto hint = [self] {
        if (self)
            self->ask(self->loc("Hint"),
                      self->loc("Please use the 'File' menu commands for importing files/entroes from other apps."),
                      {QStringLiteral("OK")});
    };
    if (m_s.scheduler)
        m_s.scheduler->performAfterDelay(0, hint);
    else
        hint();
    return true;
}

bool EntryListController::entryDropOnTab(const QMimeData* data, int row, const QModelIndex& parent, bool perform)
{
    // The cast fails for null data and for drags that are not row drags of this program. The
    // origin test then rejects rows dragged from other lists, such as a tab being reordered, which
    // keeps its own handling.
    const auto* rowData = qobject_cast<const RowDragData*>(data);
    if (!rowData || !m_entries || rowData->origin != m_entries || !rowData->hasFormat(kEntryArchiveType))
        return false;
    ArrayController* tabs = m_ctl.listController;
    const qsizetype dropRow = ReorderableList::targetRow(row, parent, tabs->arrangedCount());
    if (dropRow == kNotFound)
        return false; // below the last tab, or no tabs: nothing to copy into
    if (!perform)
        return true;
    const RecordPtr tab = tabs->arrangedObjectAt(dropRow);
    const QByteArray archive = rowData->data(kEntryArchiveType);
    // The copy runs after the drop event, on the tab that was dropped on.
    QPointer<EntryListController> self(this);
    // The lambda keeps the tab record instead of its row, because the row may have changed by the
    // time it runs. If the tab dropped on at row 3 has moved to row 1, the lookup gives 1 and the
    // copy still goes there; if the tab has left the list, nothing is copied.
    const auto copy = [self, tab, archive] {
        if (!self)
            return;
        const qsizetype at = self->m_ctl.listController->arrangedIndexOf(tab);
        if (at != kNotFound)
            self->addDroppedItem(at, archive);
    };
    if (m_s.scheduler)
        m_s.scheduler->performAfterDelay(0, copy);
    else
        copy();
    return true;
}

// --- copying a dropped entry --------------------------------------------------------------

void EntryListController::addDroppedItem(qsizetype dropRow, const QByteArray& archivedEntry)
{
    ArrayController* tabs = m_ctl.listController;
    ArrayController* items = m_ctl.itemsController;
    if (dropRow < 0 || dropRow >= tabs->arrangedCount())
        return;

    SettingsStore* settings = m_s.settings;
    // An unset flag reads as false, so the hint appears once and the flag is stored after it has
    // been closed. Without a settings store the hint is left out, since it could not be
    // remembered.
    if (settings && !settings->boolValue(kFirstDropBOOL)) {
        ask(loc("Hint"),
            loc("This is the first time you 'drop' an entry into another tab. You need to know that by design brevalo "
                "does not delete the old one in order to avoid 'lost' entries. You may have to do this by hand. This "
                "also applies to possible corresponding ledger entries. Please keep this in mind."),
            {QStringLiteral("OK")});
        settings->setBool(kFirstDropBOOL, true);
    }

    // The target tab is not passed to addObject(); the selection is what directs the new entry, so
    // this has to come before the insertion. The tab stays selected even when the archive turns
    // out to be unreadable.
    tabs->setSelectionIndex(dropRow);

    const Result<RecordPtr> copy = unarchiveRecord(archivedEntry, RecordType::Item);
    // Reading can fail with an error or succeed without a record; both end here, and in the second
    // case the log line carries no reason.
    if (!copy.ok() || !*copy) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("A dropped entry could not be read: %1").arg(copy.ok() ? QString() : copy.error()));
        ask(loc("Error!"), loc("Entry could not be copied."), {QStringLiteral("OK")});
        return;
    }
    if (!items->addObject(*copy))
        return;
    const qsizetype index = items->arrangedIndexOf(*copy);
    // The row is looked up by the record because sorting decides where it lands; a copy without a
    // visible row leaves the selection alone.
    if (index != kNotFound)
        items->setSelectionIndex(index);
    items->rearrangeObjects();
}

QString EntryListController::tempItemPath() const
{
    // Folder and name are joined without a separator, so supportFolder() has to end with one. An
    // empty result means there is no path service.
    return m_s.paths ? m_s.paths->supportFolder() + kTempItemName : QString();
}

QByteArray EntryListController::writeDraggedEntry(const Record& entry)
{
    const QByteArray archive = archiveRecord(entry);
    const QString path = tempItemPath();
    // This also guards the use of m_s.paths below, which is null exactly in the case where no path
    // could be built.
    if (path.isEmpty())
        return archive;
    QDir().mkpath(m_s.paths->supportFolder());
    // A failed write is only logged: the drag carries the returned bytes and does not depend on
    // the file.
    const Status written = writeFileAtomically(path, archive);
    if (!written && m_s.log)
        m_s.log->line(written.error);
    return archive;
}

// --- deleting an entry --------------------------------------------------------------------

void EntryListController::remove()
{
    ArrayController* items = m_ctl.itemsController;
    // Taken before the question is asked, so the entry removed at the end is the one the user was
    // asked about, even if the selection changes meanwhile.
    const RecordPtr entry = items->selectedObject();
    if (!entry) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return;
    }
    const RecordPtr tab = m_ctl.listController->selectedObject();
    // The two questions list their buttons in opposite order, so "Delete" is the alternate answer
    // here (index 1, cancel at 0) and the default answer below (index 0, cancel at 1). Reordering
    // the buttons means changing the compared answer and the cancel index as well. Without a
    // selected tab the ordinary question is used.
    if (tab && ThelistView(*tab).isFiled()) {
        // The tab went into a VAT pre-return: keeping the entry is the default.
        if (ask(loc("Watch Out!"),
                loc("The corresponding tab is already marked as used for a VAT declaration. Do you really want to "
                    "delete the selected entry?"),
                {loc("Cancel"), loc("Delete")}, 0)
            != kAlertAlternate)
            return;
    } else if (ask(loc("Delete Entry"),
                   loc("Deleting entries is permanent and cannot be undone. Do you really want to delete the selected "
                       "entry?"),
                   {loc("Delete"), loc("Cancel")}, 1)
               != kAlertDefault) {
        return;
    }
    items->removeObject(entry);
}

} // namespace selvano
