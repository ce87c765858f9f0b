/*
 * Turns the transactions of a chosen property list into preview entries, changes them as the user
 * chooses, and hands them to the selected tab. A run goes from the stored path through a new empty
 * list, the reader and the row builder to the open sheet. The three choices travel through the
 * settings store: a control writes its setting, then the matching method reads it and rewrites the
 * rows. On Import the account step comes first because it can refuse, then the amounts, then the
 * hand-over of the rows.
 */
#include "import/moneymoneyimport.h"

#include "import/importcontroller.h"
#include "import/importfiles.h"
#include "import/importshared.h"
#include "import/moneymoneyfile.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/log.h"
#include "platform/panels.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

namespace selvano {

const QString MoneyMoneyImport::kSheet = QStringLiteral("moneyMoneyWindow");

MoneyMoneyImport::MoneyMoneyImport(ImportController& core, QObject* parent)
    : QObject(parent), m_core(core), m_array(std::make_shared<RecordList>()),
      m_controller(new ArrayController(RecordType::Item, this))
{
    m_controller->setContent(m_array);
}

MoneyMoneyImport::~MoneyMoneyImport() = default;

QString MoneyMoneyImport::loc(const char* key) const
{
    return importText(m_core.services().localizer, key);
}

// Null becomes a new empty list, so the other methods can use m_array without a check. The
// controller has to be given the same list, or it would go on presenting the old one.
void MoneyMoneyImport::setMoneyMoneyArray(const RecordListPtr& array)
{
    m_array = array ? array : std::make_shared<RecordList>();
    m_controller->setContent(m_array);
}

// --- ways in -----------------------------------------------------------------

bool MoneyMoneyImport::refusedWhileAnotherSheetIsOpen()
{
    // Any open sheet counts, this import's own included, so choosing the command again cannot
    // replace a preview that is waiting.
    if (m_core.openSheet().isEmpty())
        return false;
    // The open preview waits for the user; it stays as it is.
    Alert a;
    a.style = Alert::Style::Informational;
    a.title = loc("Hint!");
    a.message = loc("Another import is waiting for your confirmation. Import or cancel it first, then import the "
                    "MoneyMoney transactions again. Nothing was changed.");
    a.buttons = {QStringLiteral("OK")};
    a.cancelButton = 0;
    m_core.services().alerts->runModal(a);
    return true;
}

void MoneyMoneyImport::importMoneyMoneyFile()
{
    if (!m_core.requireTab() || refusedWhileAnotherSheetIsOpen())
        return;
    OpenPanelOptions o;
    o.title = loc("Import MoneyMoney Transactions");
    o.extensions = {QStringLiteral("plist")};
    o.chooseFiles = true;
    o.allowsMultiple = false;
    const auto paths = m_core.services().panels->runOpen(o);
    // Leaving here keeps the path stored by an earlier import.
    if (!paths || paths->isEmpty())
        return;
    m_core.services().settings->set(settingkeys::importFilePath, paths->front());
    sendMoneyMoneyNotification();
}

void MoneyMoneyImport::sendMoneyMoneyNotification()
{
    // Checked again because this method can be called without the menu command, and before the
    // next line, which would take the rows away from an open preview.
    if (refusedWhileAnotherSheetIsOpen())
        return;
    // The row builder appends, so the rows of an earlier run must go first.
    setMoneyMoneyArray(std::make_shared<RecordList>());
    showTheMoneyMoneyImport();
}

bool MoneyMoneyImport::showTheMoneyMoneyImport()
{
    const Services& s = m_core.services();
    if (!m_core.requireTab())
        return false;
    // The reset comes before the file is read, so a refused file also leaves the choices at their
    // defaults. Tag 0 agrees with the booking date that fillMoneyMoneyEntry gives each row.
    s.settings->set(settingkeys::moneyMoneyImportDate, 0);
    s.settings->set(settingkeys::moneyMoneyImportCategory, QString());
    s.settings->set(settingkeys::moneyMoneyImportAccount, QString());
    m_appliedDateTag = 0;
    emit choicesChanged();
    const QString path = s.settings->get(settingkeys::importFilePath);
    if (s.log)
        s.log->line(QStringLiteral("MoneyMoneyIntegration: ") + path);
    const Result<Array> transactions = readMoneyMoneyFile(path, s.localizer);
    if (!transactions) {
        m_core.showError(transactions.error());
        return false;
    }
    // The rows are built before the sheet begins, so it opens over a complete preview.
    generateMoneyMoneyDicsWithArray(*transactions);
    m_core.beginSheet(kSheet);
    return true;
}

// Expects transactions that passed readMoneyMoneyFile, since the amount and the date are taken
// from them unchecked. Rows are added after those already there: two calls with 3 transactions
// each give 6 rows. The controller is told once, after the last row.
void MoneyMoneyImport::generateMoneyMoneyDicsWithArray(const Array& transactions)
{
    RecordList& rows = *m_array;
    rows.reserve(rows.size() + transactions.size());
    for (const Value& t : transactions) {
        RecordPtr entry = m_core.newEntry();
        fillMoneyMoneyEntry(*entry, t.toDict());
        rows.append(std::move(entry));
    }
    m_controller->contentDidChange();
}

// --- the sheet's choices -------------------------------------------------------

void MoneyMoneyImport::applyMMDateAll()
{
    const Services& s = m_core.services();
    // Any stored value other than 1 means the booking date.
    const int tag = s.settings->get(settingkeys::moneyMoneyImportDate) == 1 ? 1 : 0;
    const QString dateKey = tag == 1 ? QStringLiteral("valueDate") : QStringLiteral("bookingDate");
    const RecordList& rows = *m_array;
    // Every row must have the date before any row takes it.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The date is read from the transaction kept in the row, not from the row's current date,
        // so the user can switch between both dates as often as they like.
        if (ItemView(*rows.at(i)).sourceRecord().value(dateKey).kind() != Value::Kind::Date) {
            m_core.showError(loc("Transaction %1 (“%2”) has no value date, so the value date cannot be the "
                                 "date of the entries. They keep the date they have.")
                                 .arg(i + 1)
                                 .arg(ItemView(*rows.at(i)).title()));
            // Puts the setting back to the date the rows still carry. With rows at tag 0 and a
            // choice of 1, a row without a value date stores 0 again, and the signal lets the
            // control follow.
            s.settings->set(settingkeys::moneyMoneyImportDate, m_appliedDateTag);
            emit choicesChanged();
            return;
        }
    }
    for (const RecordPtr& r : rows) {
        ItemEdit entry(*r);
        entry.setDate(entry.sourceRecord().value(dateKey));
    }
    m_appliedDateTag = tag;
    emit previewChanged();
}

// Writes the title only; the account number follows on Import, in getAccountNumberForMMImport.
void MoneyMoneyImport::applyMMAcountAll()
{
    const Services& s = m_core.services();
    if (!s.settings->contains(settingkeys::moneyMoneyImportAccount))
        return;
    const Value title = Value::string(s.settings->get(settingkeys::moneyMoneyImportAccount)); // one text for all rows
    for (const RecordPtr& r : *m_array)
        r->setValue(ItemKeys::account(), title);
    emit previewChanged();
}

// Replaces the categories that came with the file in every row. Unlike the date step, this one
// does not read them back from the kept transaction.
void MoneyMoneyImport::applyMMCategoryAll()
{
    const Services& s = m_core.services();
    if (!s.settings->contains(settingkeys::moneyMoneyImportCategory))
        return;
    const Value title = Value::string(s.settings->get(settingkeys::moneyMoneyImportCategory)); // one text for all rows
    for (const RecordPtr& r : *m_array)
        r->setValue(ItemKeys::group(), title);
    emit previewChanged();
}

// --- import --------------------------------------------------------------------

bool MoneyMoneyImport::getAccountNumberForMMImport()
{
    const ArrayController* chart = m_core.controllers().accountController;
    // Without a chart there is nothing to look up: Import goes on, and the rows keep their account
    // text and get no number here.
    if (!chart || !chart->content() || chart->content()->isEmpty())
        return true;
    // Every title is looked up before any entry changes.
    std::vector<std::pair<RecordPtr, RecordPtr>> found;
    found.reserve(size_t(m_array->size()));
    // Each distinct title is searched in the chart once: 200 rows with two titles cost two
    // searches, while `found` still gets 200 pairs.
    QHash<QString, RecordPtr> byTitle;
    for (const RecordPtr& r : *m_array) {
        const QString title = ItemView(*r).account();
        // An empty or one-character text counts as no account, so the row is passed over and does
        // not stop the import.
        if (title.size() <= 1)
            continue;
        auto it = byTitle.find(title);
        if (it == byTitle.end())
            it = byTitle.insert(title, accountByTitle(*chart, title));
        // Returning here leaves all rows as they were, because writing starts only after the last
        // lookup.
        if (!it.value()) {
            m_core.showError(loc("There is no account “%1” in the chart of accounts. Please choose another "
                                 "account; nothing was imported.")
                                 .arg(title));
            return false;
        }
        found.emplace_back(r, it.value());
    }
    SharedTexts texts; // an account's title and number, held once for all its rows
    for (const auto& [entry, account] : found) {
        const AccountView chart(*account);
        entry->setValue(ItemKeys::account(), texts(chart.title()));
        entry->setValue(ItemKeys::accountNumber(), texts(chart.number()));
    }
    return true;
}

// The entered amount is the positive gross and the kind carries the direction: a transaction of
// -12.50 arrives as kind 1 with 12.50. The result of applyImportedAmounts can be dropped, as it is
// false only for kinds other than 1 and 2, and fillMoneyMoneyEntry sets no others.
void MoneyMoneyImport::doTheMathForMMImport()
{
    const auto rates = configuredRates(*m_core.services().settings);
    for (const RecordPtr& r : *m_array) {
        const ItemView entry(*r);
        const int kind = entry.kind();
        const bool withVat = entry.hasVat();
        const float rate = rateForTag(entry.taxTag(), rates);
        applyImportedAmounts(*r, kind, withVat, rate, entry.enteredAmount());
    }
}

bool MoneyMoneyImport::doTheMoneyMoneyImport()
{
    // A call that comes after the sheet has ended must not add the rows a second time.
    if (!m_core.isSheetOpen(kSheet))
        return false;
    if (!m_core.requireTab())
        return false;
    // A refusal here leaves the sheet open with the amounts untouched, so the user can choose
    // another account and press Import again.
    if (!getAccountNumberForMMImport())
        return false;
    doTheMathForMMImport();
    m_core.addImportedEntries(*m_array);
    m_core.didEndSheet(kSheet);
    return true;
}

void MoneyMoneyImport::cancelTheMoneyMoneyImport()
{
    didEndSheet();
}

// Serves Cancel, where there is nothing to undo because the tab gets its rows only on Import. The
// preview list keeps its rows until the next run replaces it.
void MoneyMoneyImport::didEndSheet()
{
    m_core.didEndSheet(kSheet);
}

// Touches neither the rows nor the settings, so it can be called while the preview waits.
void MoneyMoneyImport::moneyMoneyHint()
{
    Alert a;
    a.style = Alert::Style::Informational;
    a.title = loc("MoneyMoney Hinweis");
    a.message = loc("Der Import aus MoneyMoney funktioniert gänzlich ohne Dateiherumschiebereien und dergleichen. "
                    "Alles, was du tun musst, ist direkt in MoneyMoney den für Selvano passenden Zeitraum auswählen "
                    "und über den Menüpunkt \"Sende Umsätze an Dravik Selvano Pro\" werden diese dann direkt an "
                    "Selvano übergeben.");
    a.buttons = {QStringLiteral("OK")};
    a.cancelButton = 0;
    m_core.services().alerts->runModal(a);
}

} // namespace selvano
