#pragma once
// The older GrandTotal import of the import controller: the sheet
// "GTImportAlert" and its commands. The File-menu command stored the file's
// path under "importFilePath" and opens the sheet; the sheet's choices of kind,
// date, VAT and rate live in the settings, the account and category pop-ups
// are filled with the chart's account titles and the client's category titles
// when the sheet opens. Import reads and checks the whole file first
// (oldgtentries.h) and adds every entry at once, or nothing.
#include "import/oldgtentries.h"

#include <QString>
#include <QStringList>

namespace selvano {

class ImportController;

class OldGTImport {
public:
    explicit OldGTImport(ImportController& controller);

    // Opens the sheet; without a selected tab it is refused with a message.
    void openSheet();

    // The pop-ups: their items and the titles chosen (empty: none).
    const QStringList& accountTitles() const { return m_accountTitles; }
    const QStringList& categoryTitles() const { return m_categoryTitles; }
    const QString& selectedAccount() const { return m_selectedAccount; }
    const QString& selectedCategory() const { return m_selectedCategory; }
    void setSelectedAccount(const QString& title) { m_selectedAccount = title; }
    void setSelectedCategory(const QString& title) { m_selectedCategory = title; }

    // The choices kept in the settings.
    void setKind(int kind);
    void setDateTag(int tag);
    void setWithVat(bool withVat);
    void setTaxTag(int tag);
    OldGTChoices choices() const;

    // The sheet's buttons.
    void doTheImport();
    void cancelSheet();
    void setButtonEnabled();
    void gtHint();

private:
    OldGTContext context() const;

    ImportController& m_c;
    QStringList m_accountTitles;
    QStringList m_categoryTitles;
    QString m_selectedAccount;
    QString m_selectedCategory;
};

} // namespace selvano
