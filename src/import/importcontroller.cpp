/*
 * Takes a file path from the open panel or from the settings, starts the matching import, and puts
 * finished entries into the selected tab. The path travels through the "importFilePath" setting
 * rather than as an argument, so it has to be stored before an import starts. The imports are
 * built with a reference to this controller and come back to it for the tab check, messages, sheet
 * state and the final insertion.
 */
#include "import/importcontroller.h"

#include "import/billimport.h"
#include "import/csvimport.h"
#include "import/grandtotalproimport.h"
#include "import/importpreview.h"
#include "import/oldgtimport.h"
#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/panels.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QFileInfo>

namespace selvano {

const QString ImportController::kCSVImportSheet = QStringLiteral("CSVImport");
const QString ImportController::kOldGTImportSheet = QStringLiteral("GTImportAlert");
const QString ImportController::kGTProImportSheet = QStringLiteral("GTProImportAlert");
const QString ImportController::kBillImportSheet = QStringLiteral("BillImportAlert");

// Members are built in the header's order: services and controllers are ready before an import
// receives *this, but CsvImport's constructor could not yet use grandTotal() or bill().
ImportController::ImportController(const Services& services, const SharedControllers& controllers, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers),
      m_preview(new ImportPreview(services, controllers.accountController, this)),
      m_csv(std::make_unique<CsvImport>(*this)), m_grandTotal(std::make_unique<GrandTotalProImport>(*this)),
      m_bill(std::make_unique<BillImport>(*this))
{
}

// Defined here, where the import classes held by unique_ptr are complete. The imports are
// destroyed before the preview, which goes later as a child of the QObject base.
ImportController::~ImportController() = default;

QString ImportController::loc(const QString& key) const
{
    return m_s.localizer ? m_s.localizer->text(key) : key;
}

// --- the common shape --------------------------------------------------------

RecordPtr ImportController::selectedTab() const
{
    return m_ctl.listController ? m_ctl.listController->selectedObject() : nullptr;
}

bool ImportController::requireTab()
{
    if (selectedTab())
        return true;
    showError(loc(QStringLiteral("You need to create a tab first.")));
    return false;
}

RecordPtr ImportController::newEntry() const
{
    // Needs an items controller; unlike selectedTab(), this does not check for null.
    return m_ctl.itemsController->newObject();
}

bool ImportController::addImportedEntries(const RecordList& entries)
{
    ArrayController* items = m_ctl.itemsController;
    if (entries.isEmpty() || !selectedTab() || !items)
        return false;
    // One insertion at the end for all of them, then one arrangement; the last one added ends
    // up selected, as when each is added on its own. Selecting every inserted entry on the way
    // would only make the controller carry their indexes through the arrangement.
    // Each entry was filled value by value: the room kept for more goes now.
    for (const RecordPtr& e : entries)
        e->properties().squeeze();
    IndexSet at;
    // Positions count from the arranged entries: with 5 shown and 3 to add, the set becomes 5, 6,
    // 7, which keeps the given order.
    const qsizetype start = items->arrangedCount();
    for (qsizetype i = 0; i < entries.size(); ++i)
        at.insert(at.end(), start + i);
    const bool selectsInserted = items->selectsInsertedObjects();
    items->setSelectsInsertedObjects(false);
    const bool inserted = items->insertObjects(entries, at);
    // Restored before the result is checked, so a failed insertion leaves the controller's setting
    // as it was.
    items->setSelectsInsertedObjects(selectsInserted);
    at = IndexSet();
    if (!inserted)
        return false;
    items->rearrangeObjects();
    // A filter may hide the last one: then the first shown is selected, as after adding it alone.
    if (!items->setSelectedObjects(RecordList{entries.back()}) && items->arrangedCount() > 0)
        items->setSelectionIndex(0);
    return true;
}

void ImportController::showError(const QString& message)
{
    runNotice(m_s.alerts, Alert::Style::Warning, loc(QStringLiteral("Error!")), message);
}

void ImportController::showImportNotAvailable()
{
    runNotice(m_s.alerts, Alert::Style::Informational,
              loc(QStringLiteral("Hint!")),
              loc(QStringLiteral("This import is not available in this version of the program. Nothing was changed.")));
}

// --- sheets ------------------------------------------------------------------

void ImportController::beginSheet(const QString& name)
{
    // Beginning the open sheet again sends no signal; beginning a different one replaces the name
    // without an end for the first.
    if (m_openSheet == name)
        return;
    m_openSheet = name;
    emit sheetChanged();
}

void ImportController::didEndSheet(const QString& name)
{
    // A late end for a sheet that is no longer the open one must not close its successor.
    if (m_openSheet != name)
        return;
    m_openSheet.clear();
    emit sheetChanged();
}

// --- ways in -----------------------------------------------------------------

void ImportController::importFile()
{
    if (!requireTab())
        return;
    OpenPanelOptions o;
    o.title = QStringLiteral("Aus externem Programm importieren");
    o.extensions = {QStringLiteral("sel"), QStringLiteral("selpro"), QStringLiteral("plist")};
    o.chooseFiles = true;
    o.allowsMultiple = false;
    const auto paths = m_s.panels->runOpen(o);
    // A cancelled panel leaves the stored path untouched.
    if (!paths || paths->isEmpty())
        return;
    importFileAtPath(paths->front());
}

void ImportController::importFileAtPath(const QString& path)
{
    // Stored before the extension is checked, so a refused file's path stays in the setting too.
    m_s.settings->set(settingkeys::importFilePath, path);
    // Only the part after the last dot counts: "a.b.selpro" gives "selpro", while "SEL" matches no
    // branch and is refused.
    const QString extension = QFileInfo(path).suffix();
    if (m_s.log)
        m_s.log->line(QStringLiteral("import from another program: ") + path);
    if (extension == QLatin1String("sel") || extension == QLatin1String("plist")) {
        oldGT().openSheet();
    } else if (extension == QLatin1String("selpro")) {
        m_grandTotal->openProImportSheet();
    } else {
        showError(loc(QStringLiteral("The file “%1” cannot be imported with this command. It takes the files of GrandTotal ending in “.sel”, “.selpro” or “.plist”. Nothing was changed."))
                      .arg(QFileInfo(path).fileName()));
    }
}

void ImportController::gtImportButtonaction()
{
    if (m_s.log)
        m_s.log->line(QStringLiteral("GrandTotal import of ") + m_s.settings->get(settingkeys::importFilePath));
    // Goes straight to the import, with no look at the extension; the path must already be in the
    // setting.
    m_grandTotal->openProImportSheet();
}

void ImportController::createBillDicsAction()
{
    if (m_s.log)
        m_s.log->line(QStringLiteral("Bill import of ") + m_s.settings->get(settingkeys::importFilePath));
    m_bill->createBillDics();
}

} // namespace selvano
