#pragma once
// The depreciation ledger of the current client: making an asset from the
// expense entry shown in the entry window (with its balancing entry), the
// yearly depreciation entries, deleting assets, the printout and the CSV file.
//
// One object for the whole run, made by the composition root. It reaches the
// data through the shared list controllers (entries, assets, chart of
// accounts). The add sheet is kept here as state; the Qt windows
// (ledgers/depreciationwindow.h) draw it and hand the user's doings back, so
// every command runs headless in tests. The choices of the sheet live in the
// settings (settingkeys::depreciationLife, ...), as the sheet always kept them.
//
// The sheet works on the entry it was opened for, whatever the entry list
// selects meanwhile; the balancing entry goes into that entry's tab 0.1 s
// after the asset, with the figures the sheet showed. Balancing entries are
// never recomputed. A command that needs a selection beeps without one.
#include "model/sharedcontrollers.h"
#include "platform/services.h"
#include "platform/settingkey.h"
#include "platform/value.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace selvano {

class AddController;
class PrintPanel;

class AllowanceController : public QObject {
    Q_OBJECT
public:
    AllowanceController(const Services& services, const SharedControllers& controllers, QObject* parent = nullptr);
    ~AllowanceController() override;

    const Services& services() const { return m_s; }
    const SharedControllers& controllers() const { return m_ctl; }

    // The entry editor whose edit and calculate commands open a yearly entry.
    void setEntryEditor(AddController* editor) { m_editor = editor; }
    // The letterhead at the top of the printout (the tab report's); its markup takes effect.
    void setLetterhead(std::function<QString()> letterhead) { m_letterhead = std::move(letterhead); }
    // Where printing goes; the platform's print dialog when none is set.
    void setPrintPanel(PrintPanel* panel) { m_printPanel = panel; }
    // The locale of dates in the sheet, the list, the printout and the CSV file; the user's by default.
    void setLocale(const QLocale& locale) { m_locale = locale; }
    QLocale locale() const { return m_locale; }

    // ---- Commands ---------------------------------------------------------------------
    // The depreciation window: centred and in front (allowanceWindowRaised()).
    void openAllowanceWindow();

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
    // The entry editor's expense arithmetic on the selected entry, from its own
    // `amount` and the configured rates; balancing entries are left alone.
    void calculateCompensationItem();
    // The selected asset, after a question; its entries stay.
    void deleteAllowanceItem();
    // A yearly depreciation entry from the selected asset, opened in the entry editor.
    void createNewItemFromAllowance();

    // The printout of the assets through the print panel.
    void printAllowances();
    // The CSV file of the assets.
    void exportAllowances();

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
    void allowanceWindowRaised();
    // The sheet opened or closed, or a value it shows changed.
    void addSheetChanged();

private:
    struct PendingBalancing;

    QString loc(const char* key) const;
    QString label(const StringSetting& key) const; // a report label text of the settings
    void beep();
    void showError(const char* message, bool lookedUp);
    RecordPtr selectedEntry() const;
    RecordPtr currentTab() const;
    bool ensureBalancingAccount();
    void closeSheet();
    void createCompensationItem(const PendingBalancing& pending);
    Value setting(const ValueSetting& key) const;
    void setSetting(const ValueSetting& key, const Value& value);

    Services m_s;
    SharedControllers m_ctl;
    AddController* m_editor = nullptr;
    std::function<QString()> m_letterhead;
    PrintPanel* m_printPanel = nullptr;
    QLocale m_locale;

    // The add sheet: open or not, the entry, tab and client it works on, its working values.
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
