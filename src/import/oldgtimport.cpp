/*
 * Carries out the sheet's commands. openSheet fills the title lists and begins the sheet, the
 * setters write each choice to the settings, and doTheImport gathers the choices again, checks
 * them, closes the sheet, reads the file and hands the entries to the controller. Only the two
 * title lists and the two chosen titles are kept here, so those last as long as this object.
 */
#include "import/oldgtimport.h"

#include "editing/chartlookup.h"
#include "import/importcontroller.h"
#include "import/importshared.h"
#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/plist.h"
#include "platform/settings.h"

namespace selvano {

const QString OldGTImport::kEnabledKey = QStringLiteral("isImportButtonEnabled");

namespace {
// A missing controller gives an empty list. The titles come in the controller's sort order, which
// also decides the title preselected by openSheet.
QStringList titlesOf(const ArrayController* controller, const QString& titleKey)
{
    QStringList titles;
    if (!controller)
        return titles;
    for (const RecordPtr& r : contentInSortOrder(*controller))
        titles.append(r->text(titleKey));
    return titles;
}
} // namespace

OldGTImport::OldGTImport(ImportController& controller) : m_c(controller) {}

// The lists and chosen titles have to be ready before beginSheet, because the view fills its
// pop-ups from them when it refreshes.
void OldGTImport::openSheet()
{
    if (!m_c.requireTab())
        return;
    m_accountTitles = titlesOf(m_c.controllers().accountController, AccountKeys::title());
    m_categoryTitles = titlesOf(m_c.controllers().groupController, GroupKeys::title());
    // A title chosen before stays chosen while the lists still hold it.
    if (!m_accountTitles.contains(m_selectedAccount))
        m_selectedAccount = m_accountTitles.value(0);
    // value(0) of an empty list is an empty text, which stands for no choice.
    if (!m_categoryTitles.contains(m_selectedCategory))
        m_selectedCategory = m_categoryTitles.value(0);
    m_c.beginSheet(ImportController::kOldGTImportSheet);
}

void OldGTImport::setKind(int kind)
{
    m_c.services().settings->setInteger(OldGTChoices::kKindKey, kind);
}

void OldGTImport::setDateTag(int tag)
{
    m_c.services().settings->setInteger(OldGTChoices::kDateKey, tag);
}

void OldGTImport::setWithVat(bool withVat)
{
    m_c.services().settings->setInteger(OldGTChoices::kVatKey, withVat ? 1 : 0);
}

void OldGTImport::setTaxTag(int tag)
{
    m_c.services().settings->setInteger(OldGTChoices::kTaxTagKey, tag);
}

// Read afresh from the settings at each call, so the import uses what the setters stored last.
OldGTChoices OldGTImport::choices() const
{
    OldGTChoices c = OldGTChoices::fromSettings(*m_c.services().settings);
    c.accountTitle = m_selectedAccount;
    c.categoryTitle = m_selectedCategory;
    return c;
}

OldGTContext OldGTImport::context() const
{
    OldGTContext ctx;
    ctx.accounts = m_c.controllers().accountController;
    ctx.rates = configuredRates(*m_c.services().settings);
    // The function captures this object, so the context must not outlive it. doTheImport keeps it
    // within one call.
    ctx.newEntry = [this] { return m_c.newEntry(); };
    ctx.localizer = m_c.services().localizer;
    return ctx;
}

void OldGTImport::doTheImport()
{
    // The tab is tested again because it may have gone since the sheet opened. The sheet ends
    // first, then requireTab gives its message.
    if (!m_c.selectedTab()) {
        m_c.didEndSheet(ImportController::kOldGTImportSheet);
        m_c.requireTab();
        return;
    }
    const OldGTChoices chosen = choices();
    const OldGTContext ctx = context();
    // A choice the import cannot use keeps the sheet open for the user to change it.
    if (const auto refused = checkOldGTChoices(chosen, ctx)) {
        m_c.showError(refused->message);
        return;
    }
    // From here on the sheet is closed, so a refusal caused by the file is shown without it and
    // the user has to open it again.
    m_c.didEndSheet(ImportController::kOldGTImportSheet);

    const QString path = m_c.services().settings->stringValue(QStringLiteral("importFilePath"));
    // A failed read is passed on unopened; oldGTEntries turns it into the message for an unusable
    // file.
    const OldGTOutcome outcome = oldGTEntries(readPlistFile(path), chosen, ctx);
    if (outcome.refusal) {
        m_c.showError(outcome.refusal->message);
        return;
    }
    m_c.addImportedEntries(outcome.entries);
}

void OldGTImport::cancelSheet()
{
    m_c.didEndSheet(ImportController::kOldGTImportSheet);
}

// The view calls this after every choice the user makes, whatever its value. It only stores the
// flag; whether the choices can be used is decided in doTheImport.
void OldGTImport::setButtonEnabled()
{
    m_c.services().settings->setBool(kEnabledKey, true);
}

void OldGTImport::gtHint()
{
    runNotice(m_c.services().alerts, Alert::Style::Informational,
              m_c.loc(QStringLiteral("GrandTotal Import")),
              m_c.loc(QStringLiteral("The import from GrandTotal works without having to move files all over the place. "
                                     "All you have to do is use the menu command 'Send to brevalo' in GrandTotal and "
                                     "select the appropriate time period.")));
}

} // namespace selvano
