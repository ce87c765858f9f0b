// The checks of the entry window (editing/entrychecks.h).
#include "editing/entrychecks.h"

#include "model/recordviews.h"
#include "platform/alerts.h"
#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromLatin1(k); }

const QString kBalancingAccountNumber = QStringLiteral("ZZ 9999");

const char kMessageNoAmount[] = "The entry is incomplete. Please enter an amount. You have to select expense or income first.";
const char kMessageNoRate[] = "The entry is incomplete. Please select a tax rate.";
const char kMessageTaxOnNothing[] = "Calculating taxes on nothing doesn't make sense.";
const char kMessageNoTitle[] = "The entry is incomplete. Please enter a description.";

} // namespace

EntryChecks::EntryChecks(const Services& services) : m_s(services) {}

// The account number decides first. The title is compared only when the number doesn't match, and
// an entry whose title merely begins with the label counts too.
bool EntryChecks::isBalancingEntry(const Record& entry) const
{
    if (ItemView(entry).accountNumber() == kBalancingAccountNumber)
        return true;
    // An empty label is no prefix: it would make every entry a balancing entry.
    const QString label = m_s.settings->get(settingkeys::locBalancingItem);
    return !label.isEmpty() && ItemView(entry).title().startsWith(label);
}

// The first failing check wins, so the order decides which message appears. The amount text is
// tested before the entry: with no entry selected, an empty field still fails while any text
// passes.
QString EntryChecks::failedEntryCheck(const Record* e, const EntryWindowDisplay::AmountFieldState& f) const
{
    if (f.text.isEmpty())
        return key(kMessageNoAmount);
    if (!e)
        return {};
    const bool vat = ItemView(*e).hasVat();
    if (vat && ItemView(*e).taxTag() == 0)
        return key(kMessageNoRate);
    // A field without a number counts as zero here. With VAT on, an amount of 0 fails; with VAT
    // off, the same 0 passes and only the title is left to check.
    if (vat && f.number.value_or(0.0f) == 0.0f)
        return key(kMessageTaxOnNothing);
    if (ItemView(*e).title().isEmpty())
        return key(kMessageNoTitle);
    return {};
}

bool EntryChecks::runEntryChecks(const Record* entry, const EntryWindowDisplay::AmountFieldState& amount) const
{
    const QString failed = failedEntryCheck(entry, amount);
    if (failed.isEmpty())
        return true;
    // failedEntryCheck returns an untranslated key, so the lookup happens here. Without a
    // localizer the English key itself is shown.
    const auto loc = [this](const QString& k) { return m_s.localizer ? m_s.localizer->text(k) : k; };
    runWarning(m_s.alerts, loc(key("Error!")), loc(failed), {loc(key("OK"))});
    return false;
}

} // namespace selvano
