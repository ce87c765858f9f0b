#pragma once
// What a depreciation writes into the books besides the asset: the balancing
// account "ZZ 9999" in the client's chart, the balancing entry that follows an
// added asset into its entry's tab, and the entry editor's expense arithmetic
// offered on the selected entry, which leaves balancing entries alone.
//
// A balancing entry is made of the figures taken when its asset was added and
// is never recomputed; it goes into the tab 0.1 s later through the scheduler
// (at once without one), and into nothing when that tab was deleted meanwhile.
#include "model/listcontroller.h"
#include "platform/services.h"
#include "platform/value.h"

#include <QObject>
#include <QString>

#include <memory>

namespace selvano {

class BalancingEntries : public QObject {
    Q_OBJECT
public:
    // What a balancing entry is made of, taken when the asset is added.
    struct Pending {
        std::weak_ptr<Record> tab; // the tab of the entry the asset was made from
        Value date;                // the acquisition date
        float amount = 0.0f;       // the balancing amount the sheet showed
        QString title;             // the asset's name
        QString label;             // the balancing label (settingkeys::locBalancingItem)
    };

    // Works on the entries of the selected tab and the client's chart of accounts.
    BalancingEntries(const Services& services, ArrayController* entries, ArrayController* accounts,
                     QObject* parent = nullptr);
    ~BalancingEntries() override;

    // Adds "ZZ 9999" to the current client's chart when it lacks it; the first
    // time with a notice, and only into a chart that has accounts. False when the
    // first set-up is refused.
    bool ensureBalancingAccount();
    // The balancing entry 0.1 s from now (at once without a scheduler).
    void scheduleBalancingEntry(const Pending& pending);
    // The entry editor's expense arithmetic on the selected entry, from its own
    // `amount` and the configured rates; balancing entries are left alone.
    void calculateCompensationItem();

private:
    void createCompensationItem(const Pending& pending);

    Services m_s;
    ArrayController* m_entries;
    ArrayController* m_accounts;
};

} // namespace selvano
