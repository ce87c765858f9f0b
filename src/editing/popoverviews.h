#pragma once
// The views the shared popover shows for the entry, year and tab windows (and
// the building blocks the VAT pre-return window uses for its own): the amount
// calculator, help texts, a comment of the selected year or tab, settings
// check boxes and the open entries of the selected tab. The windows that own
// them make them here; the composition root registers them by tag with the
// interface controller (GUIController::setPopoverView). Each view is a plain
// widget that the popover takes in when it is shown; it keeps no state of its
// own beyond what it draws.
#include "model/sharedcontrollers.h"

#include <QHash>
#include <QWidget>

#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace selvano {

class AddController;
class ArrayController;
class Localizer;
class PeriodWindow;
class SettingsStore;

// A help text in a scrolling view of a popover's size.
QWidget* makeHelpPopoverView(const QString& objectName, const QString& text, QWidget* owner);

// Edits one text key of the selected record of a list controller (the
// selected year's or tab's `comment`, the tab's `voranmeldungComment`);
// disabled while nothing is selected.
class RecordTextPopoverView : public QWidget {
    Q_OBJECT
public:
    RecordTextPopoverView(ArrayController* controller, const QString& key, const QString& title, QWidget* owner);
    QPlainTextEdit* editor() const { return m_editor; }

private:
    void load();
    ArrayController* m_controller;
    QString m_key;
    QPlainTextEdit* m_editor;
};

// Check boxes bound to settings (absent means off), both ways.
class SettingsPopoverView : public QWidget {
    Q_OBJECT
public:
    // Each pair: settings key and its label (already looked up).
    SettingsPopoverView(SettingsStore* settings, const QString& title,
                        const QList<std::pair<QString, QString>>& boxes, QWidget* owner);
};

// The open (unpaid) entries of the selected tab: date, description, open gross amount.
class OpenItemsPopoverView : public QWidget {
    Q_OBJECT
public:
    OpenItemsPopoverView(const SharedControllers& controllers, const Localizer* localizer, QWidget* owner);
    QTreeWidget* list() const { return m_list; }
    // Fills the list from the tab as it is now (also done each time the view shows).
    void reload();

protected:
    void showEvent(QShowEvent* event) override;

private:
    SharedControllers m_ctl;
    QTreeWidget* m_list;
    QLabel* m_empty;
};

// The selected entry's own DATEV data: the box that makes the DATEV export take
// them (`customDatevData`), the contra account (`customDatevAccount`) and the
// tax key (`customDatevKey`). The two fields count only with the box on and are
// enabled only then; nothing is editable while no entry is selected or the
// entry is a balancing entry of a depreciation.
class DatevPopoverView : public QWidget {
    Q_OBJECT
public:
    DatevPopoverView(AddController* controller, QWidget* owner);
    QCheckBox* ownDataBox() const { return m_box; }
    QLineEdit* accountField() const { return m_account; }
    QLineEdit* keyField() const { return m_key; }

private:
    void load();
    AddController* m_c;
    QCheckBox* m_box;
    QLineEdit* m_account;
    QLineEdit* m_key;
};

// The entry window's views: the calculator (2), the entry settings (6), the
// entry help (7) and the entry's DATEV data (47).
QHash<int, QWidget*> makeEntryPopoverViews(AddController* controller, QWidget* owner);
// The year and tab windows' views: year help (11) and comment (12), tab help (13) and comment (14).
QHash<int, QWidget*> makePeriodPopoverViews(AddController* controller, PeriodWindow* yearWindow,
                                            PeriodWindow* tabWindow);

} // namespace selvano
