#pragma once
// The editing features and how they are wired: the controller of entries, years
// and tabs with the entry, year and tab windows; the new-year, new-tab, new-entry
// and delete-entry commands and the tables' double clicks and context menus;
// the entry's receipt and the period windows' files; dragging rows and entries;
// the preferences' removal and quick-add commands; duplicating an entry and
// making a template of it. The popovers, the welcome sheet and the side view
// are connected by the shell.
#include "model/sharedcontrollers.h"
#include "platform/lazywindow.h"
#include "platform/services.h"

class QObject;

namespace selvano {

class AddController;
class EntryListController;
class ItemWindow;
class ListRemoval;
class MyObjectDatei;
class MyObjectFile;
class QuickAddTables;
class SaneScanner;
class TabWindow;
class WindowHost;
class YearWindow;

struct EditingFeatures {
    AddController* addController = nullptr;
    YearWindow* yearWindow = nullptr;
    TabWindow* tabWindow = nullptr;
    LazyWindow<ItemWindow> itemWindow;           // entry editor: made when first opened
    SaneScanner* scanner = nullptr;              // entry attachment
    MyObjectDatei* entryAttachment = nullptr;    // entry attachment
    MyObjectFile* tabFiles = nullptr;            // tab and year files
    MyObjectFile* yearFiles = nullptr;           // tab and year files
    EntryListController* entryLists = nullptr;   // reorderable lists
    ListRemoval* listRemoval = nullptr;          // reorderable lists
    QuickAddTables* quickAddTables = nullptr;    // templates
};

// Makes the editing features (QObjects as children of `owner`, windows of the host's main
// window) and connects them to the host's buttons, tables, menus and preferences commands.
EditingFeatures installEditing(const Services& services, const SharedControllers& controllers, WindowHost& host,
                               QObject* owner);

} // namespace selvano
