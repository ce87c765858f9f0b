#pragma once
// Every key the program reads or writes in the settings store, once, with the
// type of its value. The names are the file's, typos included
// ("prefsAlwaysShowYearHelpDawer"); the C++ names are the program's own. Read
// and write them through SettingsStore::get and set; the places that handle a
// key by name (a check box bound to a key, the reports' setting reader) take
// key.name().
//
// A key made at run time ("prefs2Rate") has a function here that makes it.
#include "platform/settingkey.h"

namespace selvano::settingkeys {

// ---- The current client, mirrored from the selected client ----------------------

inline const StringSetting company{u"prefsCompany"};
inline const StringSetting taxNumber{u"prefsTaxID"};
inline const StringSetting elsterNumber{u"prefsELSTERID"};
// The taxation kind (1: with VAT).
inline const IntSetting taxationKind{u"prefsUseTaxesGlobal"};
inline const StringSetting datevConsultantNumber{u"datevConsultantNumber"};
inline const StringSetting datevClientNumber{u"datevClientNumber"};
// The currency text printed after amounts.
inline const StringSetting currency{u"prefsCurrency"};

// ---- VAT rates ---------------------------------------------------------------------

// The rate of tax tag 1 to 3 in percent; whole rates are stored as integers.
inline ValueSetting vatRate(int tag) { return ValueSetting(QStringLiteral("prefs%1Rate").arg(tag)); }
inline StringSetting vatRateTitle(int tag) { return StringSetting(QStringLiteral("prefs%1RateTitle").arg(tag)); }

// ---- Folders and files --------------------------------------------------------------

inline const BoolSetting useCustomLocation{u"useCustomLocation"};
inline const StringSetting customLocationPath{u"customLocationPath"};
inline const StringSetting defaultDataFolder{u"defaultDataFolder"};
inline const StringSetting defaultDataPath{u"defaultDataPath"};
inline const StringSetting backupPath{u"prefsBackupPath"};
inline const StringSetting attachmentsPath{u"prefsDocPath"};
inline const BoolSetting makeBackup{u"prefsMakeBackup"};
// Counts the saves (for the backup reminder).
inline const IntSetting backupAlertCount{u"backupAlertInt"};
// The number of the next zip backup.
inline const IntSetting backupCount{u"backupCount"};
// The file a hand-over or import is working on.
inline const StringSetting importFilePath{u"importFilePath"};

// ---- Outside programs and the server ------------------------------------------------

inline const StringSetting serverAddress{u"selvanoServerAddress"};
inline const StringSetting scannerProgram{u"scannerProgram"};
inline const StringSetting planmacherCommand{u"planmacherCommand"};
inline const StringSetting winstonCommand{u"winstonCommand"};
inline const StringSetting calculatorCommand{u"calculatorCommand"};
inline const StringSetting ebookReaderCommand{u"ebookReaderCommand"};
// Open PDF previews in the system's viewer.
inline const BoolSetting loadInPreview{u"loadInPreview.app"};

// ---- Start-up, first runs and upgrades -----------------------------------------------

inline const BoolSetting firstStartEver{u"firstStartEver"};
inline const BoolSetting fifthStartEver{u"5StartEver"};
inline const BoolSetting firstPrefsLoaded{u"firstPrefsLoaded"};
inline const BoolSetting updatedTo4{u"updateTo4.0"};
inline const BoolSetting veryFirstAlertDone{u"veryFirstAlertDone"};
inline const BoolSetting welcomerShown{u"isWelcomeerShown"};
inline const BoolSetting setupDone{u"isSetupDone"};
inline const BoolSetting clientSetupDone{u"isClientSetupDone"};
inline const BoolSetting firstStepsDone{u"firstStepsDone"};
inline const BoolSetting firstYearSet{u"firstYearSet"};
inline const BoolSetting firstTabSet{u"firstListSet"};
inline const BoolSetting firstItemSet{u"firstItemSet"};
inline const BoolSetting firstDropDone{u"firstDropBOOL"};
inline const BoolSetting csvHintShown{u"1CSVBOOL"};
inline const BoolSetting winstonHintShown{u"1winston"};
// The step of the first-steps guide the main window shows.
inline const IntSetting firstStepsImage{u"jaImage"};

// ---- State of the running program -----------------------------------------------------

inline const BoolSetting saveAllowed{u"isSaveAllowed"};
inline const BoolSetting windowAllowed{u"allowWindow"};
// A hand-over file is being imported.
inline const BoolSetting handOverPending{u"isSelProAction"};
inline const BoolSetting useMultipleAccounts{u"prefsUseMultipleAccounts"};
inline const BoolSetting cashBookAllowed{u"allowCashBook"};
inline const BoolSetting importButtonEnabled{u"isImportButtonEnabled"};

// ---- Remembered selections ------------------------------------------------------------

inline const IntSetting clientSelection{u"clientControllerSelectionIndex"};
inline const IntSetting yearSelection{u"yearControllerSelectionIndex"};
inline const IntSetting tabSelection{u"listControllerSelectionIndex"};
inline const IntSetting cashBookSelection{u"cashBookControllerSelectionIndex"};
inline const IntSetting cashBookLineSelection{u"cashBookItemsControllerSelectionIndex"};
inline const IntSetting selectedReportsIndex{u"selectedReportsIndex"};
inline const IntSetting selectedYearPane{u"prefsSelectedYearTabTag"};
inline const IntSetting selectedTabPane{u"prefsSelectedTabTabTag"};
inline const IntSetting selectedItemPane{u"prefsSelectedItemTabTag"};
inline const IntSetting selectedVoranmeldungPane{u"selectedVoranmeldungTabIndex"};
inline const IntSetting selectedJournalPane{u"prefsSelectedJournalTabTag"};
inline const IntSetting selectedJournalTag{u"selectedJournalTag"};
// The export kinds chosen last (export/exportkinds.h).
inline const IntSetting selectedTabExport{u"prefsSelectedExportTab"};
inline const IntSetting selectedYearExport{u"prefsSelectedExportJournal"};

// ---- Help drawers and hints ------------------------------------------------------------

inline const BoolSetting alwaysShowWelcomeSheet{u"prefsAlwaysShowWelcomeSheet"};
inline const BoolSetting alwaysShowItemHelpDrawer{u"prefsAlwaysShowItemHelpDawer"};
inline const BoolSetting alwaysShowYearHelpDrawer{u"prefsAlwaysShowYearHelpDawer"};
inline const BoolSetting alwaysShowTabHelpDrawer{u"prefsAlwaysShowTabHelpDawer"};
inline const BoolSetting alwaysShowVoranmeldungHelpDrawer{u"prefsAlwaysShowVoranmeldungHelpDawer"};
inline const BoolSetting alwaysShowJournalHelpDrawer{u"prefsAlwaysShowJournalHelpDawer"};
inline const BoolSetting alwaysShowPrefsHelpDrawer{u"prefsAlwaysShowPrefsHelpDawer"};
inline const BoolSetting alwaysShowReportsHelp{u"prefsAlwaysShowReportsHelp"};
inline const BoolSetting alwaysShowDateDrawer{u"prefsAlwaysShowDateDawer"};
inline const BoolSetting alwaysShowProView{u"alwaysShowProView"};
inline const BoolSetting dontShowDatevTaxesHint{u"prefsDontShowDATEVTaxesHINT"};
inline const BoolSetting dontShowDatevJournalHint{u"prefsDontShowTheDATEVJournalHINT"};
// Don't ask before making the annual reports.
inline const BoolSetting patience{u"geduld"};

// ---- New entries -------------------------------------------------------------------------

inline const BoolSetting alwaysRememberLastSettings{u"prefsAlwaysRememberLastSettings"};
inline const BoolSetting rememberDate{u"prefsRememberDate"};
inline const BoolSetting carryVatAutomatically{u"setSelvanosteuerAutomatically"};
inline const BoolSetting setTaxAutomatically{u"setTaxAutomatically"};
// Cleared to an empty text whenever a new entry is begun.
inline const StringSetting negativeSign{u"prefsVorzeichen"};
// The last entry's values, as remembered for the next one: the date, group
// and accounts as the entry holds them (the date absent when it has none).
inline const ValueSetting rememberedDate{u"rememberDate"};
inline const IntSetting rememberedKind{u"itemRememberKind"};
inline const ValueSetting rememberedGroup{u"itemRememberGroup"};
inline const ValueSetting rememberedAccount{u"itemRememberAccount"};
inline const ValueSetting rememberedAccountNumber{u"itemRememberAccountNumber"};
inline const BoolSetting rememberedTaxBool{u"itemRememberTaxBool"};
inline const IntSetting rememberedTaxTag{u"itemRememberTaxTag"};

// ---- The amount calculator ----------------------------------------------------------------

// 0: part of the amount, 1: net to gross.
inline const IntSetting calculatorMode{u"calculatorHelpIndex"};
// 0: 25 %, 1: 50 %, 2: the own value.
inline const IntSetting calculatorPart{u"selectedSplitIndex"};
// The own part; absent when none was typed.
inline const ValueSetting calculatorCustomPart{u"customSplitValue"};

// ---- Printing and reports -------------------------------------------------------------------

inline const BoolSetting printBorder{u"prefsPrintBorder"};
inline const BoolSetting printCurrency{u"prefsPrintCurrency"};
inline const BoolSetting printUnshortened{u"prefsPrintUnshortened"};
inline const BoolSetting showUnpaid{u"showUnpaidOption"};
inline const BoolSetting exportPrintWithList{u"prefsExportPrintWithList"};
inline const BoolSetting printCustomReportsWithItems{u"prefsPrintCustomReportsWithItems"};
// 0: by date, else by number.
inline const IntSetting tabSortOrder{u"prefsTabSortOrder"};
// The footer of the page being printed.
inline const StringSetting printFooter{u"printFooter"};
inline const StringSetting journalExportTitle{u"journalExportTitleString"};
inline const BoolSetting journalButtonsHidden{u"journalButtonsHidden"};
// The steps of the annual-report pipeline.
inline const BoolSetting journalShowPreview{u"showPrevieJournalRTFAction"};
inline const BoolSetting journalPrint{u"isPrintActionJournalRTFAction"};
inline const BoolSetting journalExport{u"doExportJornalAction"};
inline const BoolSetting journalNotForTaxAdviser{u"isNotSteuerberaterAction"};

// The eleven period figures the VAT pre-return window writes and the Winston
// hand-over reads: "tab-" and the window field's name ("tab-tax1SumField").
inline FloatSetting periodFigure(const QString& fieldName) { return FloatSetting(QStringLiteral("tab-") + fieldName); }

// ---- DATEV ------------------------------------------------------------------------------------

inline const StringSetting defaultDatevAccount{u"prefsDefaultDATEVAccount"};

// ---- Cash book ------------------------------------------------------------------------------------

inline const ValueSetting cashBookCopyTitle{u"prefsAddCashBookItemTitle"};
inline const ValueSetting cashBookCopyVoucher{u"prefsAddCashBookItemBeleg"};
inline const ValueSetting depositText{u"prefsKasseneinlageBezeichnung"};
inline const ValueSetting depositAmount{u"prefsKasseneinlageSumme"};
inline const ValueSetting carryOver{u"prefsUebertragKassenbuch"};
inline const ValueSetting carryOverAmount{u"prefsUebertragKassenbuchSumme"};
inline const ValueSetting carryOverText{u"prefsUebertragKassenbuchBezeichnung"};

// ---- Depreciations ------------------------------------------------------------------------------

inline const BoolSetting firstDepreciationSetupDone{u"isFirstDepreciationSetupDone"};
// The useful life in years; 0: none chosen.
inline const IntSetting depreciationLife{u"selectedAFATag"};
// The month of acquisition; 13 and 14 for the special choices.
inline const IntSetting depreciationYearSplit{u"allowanceYearSplit"};
inline const ValueSetting depreciationComment{u"allowanceCommentField"};
inline const ValueSetting depreciationBalancingWanted{u"allowanceCompensationBOOL"};

// ---- Imports -------------------------------------------------------------------------------------

inline const StringSetting billImportAccount{u"selectedBillImportAccountValue"};
inline const StringSetting billImportCategory{u"selectedBillImportCategoryValue"};
inline const IntSetting grandTotalImportDate{u"selectedGTImportDateTag"};
inline const IntSetting billImportDate{u"selectedBillImportDateTag"};
inline const IntSetting moneyMoneyImportDate{u"selectedMMImportDateTag"};
inline const StringSetting moneyMoneyImportAccount{u"selectedMMImportAccountValue"};
inline const StringSetting moneyMoneyImportCategory{u"selectedMMImportCategoryValue"};
inline const IntSetting oldGrandTotalImportKind{u"selectedImportKindTag"};
inline const IntSetting oldGrandTotalImportDate{u"selectedImportDateTag"};
inline const IntSetting oldGrandTotalImportVat{u"importTaxBool"};
inline const IntSetting oldGrandTotalImportTaxTag{u"selectedTagImportTax"};
// The four checks of the CSV import sheet, 1 to 4 ("csv1Check").
inline BoolSetting csvImportCheck(int n) { return BoolSetting(QStringLiteral("csv%1Check").arg(n)); }

// ---- The update check and the toolbar ----------------------------------------------------------

// Flags stored as the numbers 0 and 1; absent reads as on.
inline const IntSetting checkForUpdatesAtStart{u"WyUpdateChecker:CheckAtStartup"};
// Seconds since 2001 of the last check made at the start.
inline const DoubleSetting lastStartUpdateCheck{u"WyUpdateChecker:LastCheckDate"};
inline const DateSetting lastUpdateCheck{u"LastCheckDate"};
// A flag stored as 0 or 1.
inline const IntSetting firstUpdateCheckDone{u"firstUpdateCheck"};
// The main toolbar's arrangement, under "TB Item Identifiers".
inline DictSetting toolbarConfiguration(const QString& toolbarIdentifier)
{
    return DictSetting(QStringLiteral("NSToolbar Configuration ") + toolbarIdentifier);
}

// ---- Report label texts ("loc...", copied from the label-text resource) -------------------------

inline const StringSetting locAccount{u"locAccount"};
inline const StringSetting locAccountTitle{u"locAccountTitle"};
inline const StringSetting locAddPayment{u"locAddPayment"};
inline const StringSetting locAge{u"locAge"};
inline const StringSetting locAmount{u"locAmount"};
inline const StringSetting locBalance{u"locBalance"};
inline const StringSetting locBalancingItem{u"locBalancingItem"};
inline const StringSetting locCashBalance{u"locCashBalance"};
inline const StringSetting locCategory{u"locCategory"};
inline const StringSetting locComment{u"locComment"};
inline const StringSetting locCreatedOn{u"locCreatedOn"};
inline const StringSetting locDate{u"locDate"};
inline const StringSetting locDecrease{u"locDecrease"};
inline const StringSetting locDepreciation{u"locDepreciation"};
inline const StringSetting locDepreciations{u"locDepreciations"};
inline const StringSetting locDescription{u"locDescription"};
inline const StringSetting locEntries{u"locEntries"};
inline const StringSetting locExempt{u"locExempt"};
inline const StringSetting locExpenses{u"locExpenses"};
inline const StringSetting locGros{u"locGros"};
inline const StringSetting locIncrease{u"locIncrease"};
inline const StringSetting locInventory{u"locInventory"};
inline const StringSetting locLedger{u"locLedger"};
inline const StringSetting locNo{u"locNo"};
inline const StringSetting locNet{u"loc(net)"};
inline const StringSetting locNotCreatedYet{u"locNotCreatedYet"};
inline const StringSetting locNumber{u"locNumber"};
inline const StringSetting locOpenItems{u"locOpenItems"};
inline const StringSetting locOutsideScope{u"locOutsideScope"};
inline const StringSetting locOverview{u"locOverview"};
inline const StringSetting locPA{u"locPA"};
inline const StringSetting locPage{u"locPage"};
inline const StringSetting locPayment{u"locPayment"};
inline const StringSetting locPeriod{u"locPeriod"};
inline const StringSetting locProceeds{u"locProceeds"};
inline const StringSetting locRate{u"locRate"};
inline const StringSetting locReceipt{u"locReceipt"};
inline const StringSetting locReimbursement{u"locReimbursement"};
inline const StringSetting locReport{u"locReport"};
inline const StringSetting locTab{u"locTab"};
inline const StringSetting locTaxNumber{u"locTaxNumber"};
inline const StringSetting locTaxable{u"locTaxable"};
inline const StringSetting locTaxableIncome{u"locTaxableIncome"};
inline const StringSetting locTaxes{u"locTaxes"};
inline const StringSetting locTransaction{u"locTransaction"};
inline const StringSetting locTurnovers{u"locTurnovers"};
inline const StringSetting locVAT{u"locVAT"};
inline const StringSetting locVATDeclaration{u"locVATDeclaration"};
inline const StringSetting locWithTaxes{u"locWithTaxes"};
inline const StringSetting locWithoutTaxes{u"locWithoutTaxes"};
inline const StringSetting locYear{u"locYear"};
inline const StringSetting locYears{u"locYears"};

} // namespace selvano::settingkeys
