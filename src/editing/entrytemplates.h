#pragma once
// Templates, quick-add rows and duplicating entries: new accounts, categories
// and templates put into their tables with the first cell in edit, a template
// made from the selected entry, and a full copy of the selected entry.
//
// The tables a quick add edits in place: the composition root gives each its
// view (editing/quickaddtables.h) and answers editRowRequested() by editing
// the row's first cell with its text selected.
#include "model/listcontroller.h"
#include "platform/services.h"

#include <QObject>

namespace selvano {

class EntryTemplates : public QObject {
    Q_OBJECT
public:
    struct Lists {
        ArrayController* entries = nullptr;   // the selected entry and where its copy goes
        ArrayController* accounts = nullptr;
        ArrayController* groups = nullptr;
        ArrayController* templates = nullptr;
    };

    enum class QuickAddTable { Accounts, AccountsSetup, Groups, GroupsSetup, Templates };

    EntryTemplates(const Services& services, const Lists& lists, QObject* parent = nullptr);
    ~EntryTemplates() override;

    void addAccount();      // a new account of the client, its row in edit
    void addAccountSetup(); // the same for the set-up assistant's table
    void addGroup();        // a new category, its row in edit
    void addGroupSetup();
    void addTemplate();     // a new empty template (`UUID` now), its row in edit
    // A template from the selected entry's eight template keys; the templates
    // list is brought forward (selectTemplatesPrefsButtonClicked) and its row
    // edited. A beep without a selected entry.
    void makeTemplateFromItem();
    // A full copy of the selected entry joins its tab and is selected; no
    // arithmetic, no re-sort. "No entry selected." without one.
    void duplicateItem();

signals:
    void editRowRequested(EntryTemplates::QuickAddTable table, qsizetype row);
    void selectTemplatesPrefsButtonClicked();

private:
    // A text looked up with the localizer (as it stands without one).
    QString loc(const char* key) const;
    ArrayController* quickAddController(QuickAddTable table) const;
    void quickAdd(QuickAddTable table);
    void editNewRow(QuickAddTable table, const RecordPtr& record);

    Services m_s;
    Lists m_lists;
};

} // namespace selvano
