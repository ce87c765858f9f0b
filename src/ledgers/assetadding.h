#pragma once
// Making an asset from the expense entry shown in the entry window: the add
// sheet's state, its choices and the figures they give, and the adding itself.
//
// The sheet works on the entry it was opened for, whatever the entry list
// selects meanwhile; the asset goes into that entry's client and the balancing
// entry (BalancingEntries) into its tab, with the figures the sheet showed.
// The choices of the sheet live in the settings (settingkeys::depreciationLife,
// ...), as the sheet always kept them. The Qt sheet (ledgers/depreciationwindow.h)
// draws this state and follows addSheetChanged().
#include "model/listcontroller.h"
#include "platform/services.h"
#include "platform/settingkey.h"
#include "platform/value.h"

#include <QObject>
#include <QString>

#include <memory>

namespace selvano {

class BalancingEntries;

class AssetAdding : public QObject {
    Q_OBJECT
public:
    // Works on the entries of the selected tab, the clients and the client's
    // assets; the balancing account and entries go through `balancing`.
    AssetAdding(const Services& services, ArrayController* entries, ArrayController* clients, ArrayController* assets,
                BalancingEntries& balancing, QObject* parent = nullptr);
    ~AssetAdding() override;

    // Starts a depreciation of the entry selected in the current tab: the
    // balancing account in the chart (with a notice the first time), the
    // question on an entry already used, then openAddSheet().
    void openAllowanceAddSheet();
    // Refuses an income; resets the sheet's values and settings, calculates and opens the sheet.
    void openAddSheet();
    void cancelAllowanceAddSheet();
    // The sheet's controls changed: calculateVoid().
    void doTheAllowanceCalculation();
    // The figures of the sheet's entry for the chosen life and month (depreciation::calculate).
    void calculateVoid();
    // Checks the choices, closes the sheet, marks the entry, adds the asset and
    // schedules the balancing entry. False (sheet open, nothing stored) when refused.
    bool addAllowanceItem();

    // ---- What the sheet shows ----------------------------------------------------------
    bool isAddSheetOpen() const { return m_sheetOpen; }
    float rate() const { return m_rate; }
    float compensationAmount() const { return m_compensationAmount; }
    float tax() const { return m_tax; }
    float netto() const { return m_netto; }
    Date endDate() const { return m_endDate; }
    Date compensationDate() const { return m_compensationDate; }
    QString title() const { return m_title; }

    // The name of the asset as the user types it; kept through later calculations.
    void setTitle(const QString& title);
    // The sheet's choices (the settings above); each change calculates again.
    qint64 life() const;
    void setLife(qint64 years);
    qint64 split() const;
    void setSplit(qint64 split);
    QString comment() const;
    void setComment(const QString& comment);
    bool balancingWanted() const;
    void setBalancingWanted(bool on);

    // The title of a life in the life pop-up, which the asset keeps as its period ("3 Years").
    QString lifeTitle(qint64 years) const;

signals:
    // The sheet opened or closed, or a value it shows changed.
    void addSheetChanged();

private:
    void closeSheet();
    Value setting(const ValueSetting& key) const;
    void setSetting(const ValueSetting& key, const Value& value);

    Services m_s;
    ArrayController* m_entries;
    ArrayController* m_clients;
    ArrayController* m_assets;
    BalancingEntries& m_balancing;

    // Open or not, the entry, tab and client it works on, its working values.
    bool m_sheetOpen = false;
    std::weak_ptr<Record> m_sheetEntry;
    std::weak_ptr<Record> m_sheetTab;
    std::weak_ptr<Record> m_sheetClient;
    bool m_titleTyped = false;
    float m_rate = 0.0f;
    float m_compensationAmount = 0.0f;
    float m_tax = 0.0f;
    float m_netto = 0.0f;
    Date m_endDate;
    Date m_compensationDate;
    QString m_title;
};

} // namespace selvano
