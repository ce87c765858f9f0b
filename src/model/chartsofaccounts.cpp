/*
 * Fills the current client's accounts from shipped chart archives or CSV files, and writes them
 * out as CSV. An archive is read and checked in full before it takes the place of the whole
 * account list, while CSV rows become new records that the shared account controller appends. The
 * chart and CSV commands first ask the delegate's client list for the current client and beep when
 * there is none. The outside chart editor is started by an identifier, whose command line
 * configurePlanmacherLaunch hands to the workspace and renews when the setting changes.
 */
#include "model/chartsofaccounts.h"
#include "model/recordviews.h"
#include "model/archivefiles.h"
#include "model/archivetransfer.h"
#include "model/csvparser.h"
#include "platform/alerts.h"
#include "platform/fileio.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/panels.h"
#include "platform/paths.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/workspace.h"

#include <QProcess>

#include <algorithm>
#include <numeric>
#include <vector>

namespace selvano {

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Splits by the quoting rules of QProcess::splitCommand, so a program path with spaces must stand
// in double quotes in the setting. "/opt/planmacher/bin/planmacher --chart" gives that path as the
// program and one argument, "--chart".
LaunchCommand planmacherLaunchCommand(const QString& commandLine)
{
    QStringList parts = QProcess::splitCommand(commandLine);
    // takeFirst needs a non-empty list; an empty or blank setting gives a LaunchCommand without
    // program or arguments instead.
    if (parts.isEmpty())
        return {};
    LaunchCommand command;
    command.program = parts.takeFirst();
    command.arguments = parts;
    return command;
}

// Doubling the quotes inside lets the cell hold quotes, semicolons and line breaks without ending
// early: 5" pipe becomes "5"" pipe".
QString quotedCell(QString text)
{
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

void configurePlanmacherLaunch(QtWorkspace& workspace, SettingsStore& settings)
{
    const QString id = QString::fromLatin1(kPlanmacherApplicationId);
    const QString& key = settingkeys::planmacherCommand.name();
    // Reads the setting anew at each call, so the handler below needs no value passed along. The
    // workspace is held by reference and must live as long as the settings can still emit changed.
    auto apply = [&workspace, &settings, id] {
        workspace.setLaunchCommand(id, planmacherLaunchCommand(settings.get(settingkeys::planmacherCommand)));
    };
    // The signal reports only later changes, so the value already stored has to be applied once
    // here.
    apply();
    // The store is also the context object, so the connection ends with it. The lambda keeps its
    // own copies of apply and key, since both locals are gone when it runs.
    QObject::connect(&settings, &SettingsStore::changed, &settings, [apply, key](const QString& changed) {
        if (changed == key)
            apply();
    });
}

ChartsOfAccounts::ChartsOfAccounts(const Services& services, const SharedControllers& controllers,
                                   SelvanoAppDelegate* delegate, QObject* parent)
    : QObject(parent), m_s(services), m_ctl(controllers), m_delegate(delegate)
{
}

QString ChartsOfAccounts::loc(const QString& key) const
{
    return m_s.localizer ? m_s.localizer->text(key) : key;
}

QString ChartsOfAccounts::chartFileForTag(int tag)
{
    switch (tag) {
    case 1:
        return QStringLiteral("UK_Chart.kmdb");
    case 2:
        return QStringLiteral("US_Chart.kmdb");
    case 3:
        return QStringLiteral("FR_Chart.kmdb");
    default:
        return QStringLiteral("EU_Chart.kmdb");
    }
}

// ---- shipped charts ------------------------------------------------------------------

void ChartsOfAccounts::loadChartSetup(int tag)
{
    loadChart(chartFileForTag(tag));
}

bool ChartsOfAccounts::loadChart(const QString& fileName)
{
    // The client is held from here on, so the list set below goes to the same record that was
    // checked, whatever is selected by then.
    const RecordPtr client = m_delegate->clientList().currentClient();
    if (!client) {
        m_s.alerts->beep();
        return false;
    }
    // Passed on as a key and not through loc, because showFileError does the lookup and fills in
    // the path.
    const QString message = s("The chart of accounts “%1” cannot be loaded. The accounts were not changed.");
    const QString path = m_s.paths->resourcePath(fileName);
    auto bytes = readArchiveFile(path, m_s.localizer);
    if (!bytes) {
        showFileError(m_s, message, path, bytes.error());
        return false;
    }
    // Both the reading and this check come before setList, so either failure returns with the
    // accounts as they were.
    auto records = readArchive(*bytes, ArchiveKind::Chart, m_s.localizer);
    if (!records) {
        showFileError(m_s, message, path, records.error());
        return false;
    }
    // The accounts held before go; entries name their account by number and title and stay as they are.
    client->setList(ClientKeys::accounts(), std::make_shared<RecordList>(std::move(*records)));
    // setList changes the record directly, past the controller, which therefore has to be told
    // that its content is different now.
    m_ctl.accountController->contentDidChange();
    return true;
}

// Asks before a DATEV or minimal chart replaces the accounts and returns true only for the
// confirming button. The client is checked first so that nobody answers a question that could have
// no effect; loadChart checks again when it runs.
bool ChartsOfAccounts::confirmDatev(const char* title, const char* message, const char* button)
{
    if (!m_delegate->clientList().currentClient()) {
        m_s.alerts->beep();
        return false;
    }
    Alert a;
    a.style = Alert::Style::Warning;
    a.title = loc(s(title));
    a.message = loc(s(message));
    // The order matters: the confirming button comes first and is the default answer tested below,
    // and cancelButton names Cancel by its index, 1.
    a.buttons = {loc(s(button)), loc(QStringLiteral("Cancel"))};
    a.cancelButton = 1;
    if (m_s.alerts->runModal(a) != kAlertDefault)
        return false;
    if (m_s.log)
        m_s.log->line(QStringLiteral("mini"));
    return true;
}

void ChartsOfAccounts::loadCompleteAccounts()
{
    if (confirmDatev("Kompletten DATEV Kontenrahmen (SK04) laden",
                     "Du bist dabei etwaige vorhandene Konten mit dem kompletten DATEV Kontenrahmen (SK04 | 2013) zu ersetzen. Diese Aktion kann nicht rückgängig gemacht werden. Bestehende Zuordnung in vorhandenen Abrechnungen bleiben davon unberührt. Bitte denke daran, dass diese Aktion auswirkung auf die Berichte (Gewinnermittlung) hat und deswegen NUR erfolgen sollte, wenn alle benötigten Berichte mit dem alten Kontenrahmen bereits erstellt wurden. Möchtest du wirklich das komplette Set laden?",
                     "Komplettes Set"))
        loadCompleteAccountsSetup();
}

void ChartsOfAccounts::loadDefaultAccounts()
{
    if (confirmDatev("Standard DATEV Kontenrahmen (nach SK04) laden",
                     "Du bist dabei etwaige vorhandene Konten mit dem Standard DATEV Kontenrahmen (nach SK04 | 2013) zu ersetzen. Diese Aktion kann nicht rückgängig gemacht werden. Bestehende Zuordnung in vorhandenen Abrechnungen bleiben davon unberührt. Bitte denke daran, dass diese Aktion auswirkung auf die Berichte (Gewinnermittlung) hat und deswegen nur erfolgen sollte, wenn alle benötigten Berichte mit dem alten Kontenrahmen bereits erstellt wurden. Möchtest du wirklich das Standard Set laden?",
                     "Standard Set"))
        loadDefaultAccountsSetup();
}

void ChartsOfAccounts::loadMinimalAccounts()
{
    if (confirmDatev("Minimal Kontenrahmen laden",
                     "Du bist dabei etwaige vorhandene Konten mit dem Minimal Kontenrahmen zu ersetzen. Diese Aktion kann nicht rückgängig gemacht werden. Bestehende Zuordnung in vorhandenen Abrechnungen bleiben davon unberührt. Bitte denke daran, dass diese Aktion auswirkung auf die Berichte (Gewinnermittlung) hat und deswegen nur erfolgen sollte, wenn alle benötigten Berichte mit dem alten Kontenrahmen bereits erstellt wurden. Möchtest du wirklich das Minimal Set laden?",
                     "Minimal Set"))
        loadMinimalAccountsSetup();
}

// ---- the chart editor ------------------------------------------------------------------

void ChartsOfAccounts::runPlanmacher()
{
    // A successful start needs no message; the notice below appears only when the workspace
    // reports that it could not launch the editor.
    if (m_s.workspace->launchApplication(QString::fromLatin1(kPlanmacherApplicationId)))
        return;
    runNotice(m_s.alerts, Alert::Style::Informational,
              loc(s("The chart editor could not be started.")),
              loc(s("Enter the command that starts it as “planmacherCommand” in the settings.")));
}

// ---- the chart as CSV ------------------------------------------------------------------

QString ChartsOfAccounts::chartCSVText(const RecordList& accounts)
{
    QString text;
    // An account with number 01 and title Goods "A" gives the line "01";"Goods ""A""". Each line
    // ends in a line feed, the last one too, and an empty list gives an empty text.
    for (const RecordPtr& account : accounts)
        text += quotedCell(account->text(AccountKeys::number())) + QLatin1Char(';')
                + quotedCell(account->text(AccountKeys::title())) + QLatin1Char('\n');
    return text;
}

// Sorts the client's own list with the controller's sort descriptors instead of taking the
// controller's arranged objects, which a search may have narrowed. Without a client the result is
// empty.
RecordList ChartsOfAccounts::accountsInListOrder() const
{
    const RecordPtr client = m_delegate->clientList().currentClient();
    if (!client)
        return {};
    // A separate list, so the sorting below leaves the order stored in the client alone.
    RecordList out = client->records(ClientKeys::accounts());
    const QList<SortDescriptor> sorts = m_ctl.accountController->sortDescriptors();
    if (sorts.isEmpty())
        return out;
    // Stable, so accounts that are equal under every descriptor keep their stored order and
    // repeated exports come out alike.
    std::stable_sort(out.begin(), out.end(), [&sorts](const RecordPtr& a, const RecordPtr& b) {
        for (const SortDescriptor& d : sorts) {
            // The first descriptor that tells the two apart decides; later ones only break ties.
            // Sorted by number and then title, 01 Goods comes before 01 Services, and both before
            // 02 Gains.
            int c = compareValues(a->valueForKeyPath(d.keyPath), b->valueForKeyPath(d.keyPath));
            if (!d.ascending)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        // Equal accounts must answer false in both directions, as std::stable_sort requires a
        // strict ordering.
        return false;
    });
    return out;
}

void ChartsOfAccounts::exportAccountsCSV()
{
    if (!m_delegate->clientList().currentClient()) {
        m_s.alerts->beep();
        return;
    }
    const QString text = chartCSVText(accountsInListOrder());
    SavePanelOptions o;
    o.title = s("Export CSV");
    o.requiredExtension = QStringLiteral("csv");
    o.canCreateDirectories = true;
    // The company is taken from the settings, where ClientList::setCurrentClientToPrefs mirrors
    // the current client, not from the client record.
    o.proposedName = s("Chart of Accounts %1").arg(m_s.settings->get(settingkeys::company));
    const auto path = m_s.panels->runSave(o);
    if (!path)
        return;
    const Status st = writeFileAtomically(*path, encodeText(zapGremlinsInString(text), TextEncoding::Utf8));
    if (!st)
        showFileError(m_s, s("The file “%1” could not be written. A file of that name that was there before is unchanged."),
                      *path, st.error);
}

QString ChartsOfAccounts::importExplanation()
{
    return s(
        "There are no standards for CSV files whatsoever. Every program, every online bank, even different versions of Excel, export differently.  Multiply that by the different possible columns, formattings and the other never-ending possibilities, and infinite doesn’t even begin to describe it.\n"
        "\n"
        "Because of this, you have to be very careful when importing these CSV files and you almost always have to edit them first.  And no, there is no way to get around it.  As much as I would love to offer this option to you, it’s simply not possible.\n"
        "\n"
        "Accounts are separated by their number and their title.\n"
        "\n"
        "This is how an example charts of accounts may look like:\n"
        "\n"
        "\n"
        "01 Goods, Raw Materials\n"
        "02 Services, Gains, Income\n"
        "03 Tax Allowable Expenses\n"
        "\n"
        "\n"
        "And this is how this chart HAS to like like in the CSV file:\n"
        "\n"
        "\n"
        "\"01\";\"Goods, Raw Materials\"\n"
        "\"02\";\"Services, Gains, Income\"\n"
        "\"03\";Tax Allowable Expenses\"\n"
        "\n"
        "\n"
        "Otherwise it will not work!\n"
        "In case of problems, please check this!");
}

void ChartsOfAccounts::showError(const QString& message)
{
    runNotice(m_s.alerts, Alert::Style::Critical, loc(s("Error!")), message);
}

void ChartsOfAccounts::importAccountsCSV()
{
    if (!m_delegate->clientList().currentClient()) {
        m_s.alerts->beep();
        return;
    }
    runNotice(m_s.alerts, Alert::Style::Informational,
              loc(s("Import Accounts From CSV File")),
              loc(importExplanation()));
    OpenPanelOptions o;
    o.extensions = {QStringLiteral("csv"), QStringLiteral("CSV")};
    o.chooseFiles = true;
    o.chooseDirectories = false;
    o.allowsMultiple = false;
    // The import goes on in this callback once a file is chosen; a cancelled panel or an empty
    // choice ends it without a message.
    m_s.panels->beginOpen(o, m_window, [this](std::optional<QStringList> paths) {
        if (paths && !paths->isEmpty())
            importAccountsCSVFrom(paths->front());
    });
}

// Reads the file with one parser in up to two passes, then picks the accounts out of the rows.
// Rows that are too short stay in rows but not in accounts, and the import counts the skipped rows
// from that difference.
Result<ChartsOfAccounts::ChartCSV> ChartsOfAccounts::readChartCSV(const QString& path)
{
    CSVParser parser;
    // UTF-8 when the whole file is valid UTF-8 (what the export writes), else Windows-1252.
    parser.setEncoding(TextEncoding::Utf8);
    if (!parser.openFile(path))
        return Result<ChartCSV>::failure(parser.error());
    auto rows = parser.parseFile();
    // The second pass parses the same open file again and replaces the rows of the first, so the
    // file may be closed only after it.
    if (rows && parser.lastParseLossy()) {
        parser.setEncoding(TextEncoding::WindowsCp1252);
        rows = parser.parseFile();
    }
    // Closed before the result is tested, so a failed parse leaves the file closed as well.
    parser.closeFile();
    if (!rows)
        return Result<ChartCSV>::failure(rows.error());
    ChartCSV out;
    out.rows = *rows;
    // Goes by index because wasQuoted is asked by row and cell; r must stay the row's place in the
    // parsed file, short rows included.
    for (qsizetype r = 0; r < rows->size(); ++r) {
        const QStringList& cells = rows->at(r);
        if (cells.size() < 2)
            continue;
        // A quoted cell is taken as the file has it; from others a stray quote at either end goes.
        const auto cell = [&](qsizetype i) { return parser.wasQuoted(r, i) ? cells[i] : strippedCSVString(cells[i]); };
        // Cells after the second are ignored: "01";"Goods";"x" gives 01 and Goods.
        out.accounts.append({cell(0), cell(1)});
    }
    return out;
}

// Checks the client itself, as it can be called without importAccountsCSV and the panel's answer
// comes later than the check made there.
bool ChartsOfAccounts::importAccountsCSVFrom(const QString& path)
{
    if (!m_delegate->clientList().currentClient()) {
        m_s.alerts->beep();
        return false;
    }
    const QString unreadable = s("The file “%1” cannot be imported. Nothing was changed.");
    const Result<ChartCSV> read = readChartCSV(path);
    if (!read) {
        showFileError(m_s, unreadable, path, read.error());
        return false;
    }
    if (m_s.log) {
        for (const QStringList& cells : read->rows)
            m_s.log->line(QStringLiteral("csvRow: (") + cells.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }
    // With five rows of which two have a single cell, three accounts are read and skipped is 2,
    // which the notice reports as "2 of 5 rows".
    const qsizetype skipped = read->rows.size() - read->accounts.size();
    // The records are collected here first and reach the controller only after the test for an
    // empty result, so a file without usable rows changes nothing.
    RecordList accounts;
    for (const auto& [number, title] : read->accounts) {
        RecordPtr account = m_ctl.accountController->newObject();
        account->setValue(AccountKeys::number(), Value::string(number));
        account->setValue(AccountKeys::title(), Value::string(title));
        accounts.append(account);
    }
    if (accounts.isEmpty()) {
        if (m_s.log)
            m_s.log->line(QStringLiteral("Hier passiert Mist, irgendwie abfangen."));
        showError(loc(s("The selected CSV file is either empty, not formatted correctly, or corrupted.")));
        return false;
    }
    for (const RecordPtr& account : accounts)
        m_ctl.accountController->addObject(account);
    // Once after all additions, so the list is sorted and filtered a single time and not per
    // account.
    m_ctl.accountController->rearrangeObjects();
    if (skipped > 0) {
        runNotice(m_s.alerts, Alert::Style::Informational,
                  loc(s("Some Rows Were Left Out")),
                  loc(s("%1 of %2 rows of the file hold no account number and title and were left out; the accounts of the other rows were added."))
                      .arg(skipped)
                      .arg(read->rows.size()));
    }
    return true;
}

} // namespace selvano
