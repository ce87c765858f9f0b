/*
 * Builds the widgets that the shared popover shows, and keeps each one in step with the record,
 * entry or setting behind it. An edit goes straight into that source, and a change signal from the
 * source makes the view read it again. Comparing texts, blocking signals or listening only to what
 * the user does keeps these two directions from setting each other off in a loop. Each view built
 * here ends its construction by filling itself and then calling adopt(), which leaves it as a
 * hidden child of its window. The two functions at the end gather the views under the popover tags
 * by which they are registered.
 */
#include "editing/popoverviews.h"

#include "editing/addcontroller.h"
#include "editing/calculatorview.h"
#include "editing/periodwindow.h"
#include "model/appdelegate.h"
#include "model/listcontroller.h"
#include "model/recordviews.h"
#include "platform/itemviewkeys.h"
#include "platform/localization.h"
#include "platform/popover.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromUtf8(k); }

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// A view starts hidden among its owner's children until the popover takes it in.
void adopt(QWidget* view, QWidget* owner)
{
    // The views are created without a parent, so this call is what ties their lifetime to the
    // owner. The explicit hide() that follows marks the view as hidden on purpose; without it Qt
    // would show the view together with the owner's other children as soon as the window opens.
    view->setParent(owner);
    view->hide();
}

} // namespace

QWidget* makeHelpPopoverView(const QString& objectName, const QString& text, QWidget* owner)
{
    auto* view = new QTextBrowser;
    view->setObjectName(objectName);
    // Set as plain text, so a character such as < in a help text appears as written and is not
    // read as markup.
    view->setPlainText(text);
    view->setFrameShape(QFrame::NoFrame);
    view->setFixedSize(380, 280);
    adopt(view, owner);
    return view;
}

// ---- a text key of the selected record ---------------------------------------------------

RecordTextPopoverView::RecordTextPopoverView(ArrayController* controller, const QString& k, const QString& title,
                                             QWidget* owner)
    : m_controller(controller), m_key(k), m_editor(new QPlainTextEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading(title, this));
    m_editor->setObjectName(QStringLiteral("commentEditor"));
    m_editor->setFixedSize(320, 160);
    layout->addWidget(m_editor);
    // Writes each keystroke into the record at once; there is no separate save step. textChanged
    // also fires for changes made by code, so the comparison stops here when the record already
    // holds the text. With no selection there is nothing to write to, and the text is dropped.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        const RecordPtr r = m_controller->selectedObject();
        if (!r || r->text(m_key) == m_editor->toPlainText())
            return;
        // The record must hold the new text before the change is announced: a load() set off by
        // the announcement would otherwise read the old text and put it back over what was just
        // typed.
        r->setValue(m_key, Value::string(m_editor->toPlainText()));
        m_controller->objectDidChange(r);
    });
    connect(controller, &ArrayController::selectionChanged, this, &RecordTextPopoverView::load);
    // Changes of other rows are ignored, since the editor shows the selected record only.
    connect(controller, &ArrayController::objectChanged, this, [this](qsizetype index) {
        if (m_controller->arrangedObjectAt(index) == m_controller->selectedObject())
            load();
    });
    load();
    adopt(this, owner);
}

// Brings the editor in line with the selected record; with no selection it is emptied and
// disabled.
void RecordTextPopoverView::load()
{
    const RecordPtr r = m_controller->selectedObject();
    m_editor->setEnabled(r != nullptr);
    const QString text = r ? r->text(m_key) : QString();
    // Setting the text would put the cursor back at the start and clear the undo history, so it
    // happens only when the texts differ. While the user types, the record already has the same
    // text and the editor is left alone.
    if (m_editor->toPlainText() != text) {
        // Without the blocker, filling the editor would run the textChanged handler as if the user
        // had typed.
        const QSignalBlocker block(m_editor);
        m_editor->setPlainText(text);
    }
}

// ---- settings --------------------------------------------------------------------------------

SettingsPopoverView::SettingsPopoverView(SettingsStore* settings, const QString& title,
                                         const QList<std::pair<QString, QString>>& boxes, QWidget* owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading(title, this));
    for (const auto& [settingsKey, label] : boxes) {
        auto* box = new QCheckBox(label, this);
        box->setObjectName(settingsKey);
        box->setChecked(settings->boolValue(settingsKey));
        // The key is copied into the lambda because settingsKey refers to an element of the
        // caller's list, which may be gone once the constructor returns. The settings object is
        // held as a plain pointer and must outlive the view.
        connect(box, &QCheckBox::toggled, this, [settings, k = settingsKey](bool on) { settings->setBool(k, on); });
        // The signal comes for whichever setting changed, so each box picks out its own key. The
        // box is the receiver, which ends the connection when the box is destroyed. Blocking its
        // signals keeps a change made elsewhere from being written to the settings a second time.
        connect(settings, &SettingsStore::changed, box, [settings, box, k = settingsKey](const QString& changed) {
            if (changed == k) {
                const QSignalBlocker block(box);
                box->setChecked(settings->boolValue(k));
            }
        });
        layout->addWidget(box);
    }
    adopt(this, owner);
}

// ---- open entries ------------------------------------------------------------------------------

OpenItemsPopoverView::OpenItemsPopoverView(const SharedControllers& controllers, const Localizer* localizer,
                                           QWidget* owner)
    : m_ctl(controllers), m_list(new QTreeWidget(this))
{
    // Without a localizer the lookup key itself becomes the text, so the English keys still read
    // as labels.
    const auto loc = [localizer](const char* k) { return localizer ? localizer->text(key(k)) : key(k); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading(loc("Open items"), this));
    m_list->setObjectName(QStringLiteral("openItemsList"));
    letTabLeave(m_list);
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({loc("Date"), loc("Description"), loc("Amount")});
    m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_list->setFixedSize(420, 200);
    layout->addWidget(m_list);
    m_empty = new QLabel(loc("The tab has no open items."), this);
    m_empty->setObjectName(QStringLiteral("noOpenItemsLabel"));
    layout->addWidget(m_empty);
    // Both the choice of the tab and its entries decide what is listed, so both controllers are
    // watched. A hidden view skips the work, because showEvent() fills the list afresh anyway.
    for (ArrayController* c : {m_ctl.listController, m_ctl.itemsController}) {
        connect(c, &ArrayController::selectionChanged, this, [this] { if (isVisible()) reload(); });
        connect(c, &ArrayController::arrangedObjectsChanged, this, [this] { if (isVisible()) reload(); });
    }
    // Called directly because the view is not visible yet and the handlers above would do nothing;
    // the list and the label thus agree from the start.
    reload();
    adopt(this, owner);
}

void OpenItemsPopoverView::showEvent(QShowEvent* event)
{
    // Catches up on what changed while the view was hidden, before the list is seen.
    reload();
    QWidget::showEvent(event);
}

// Rebuilds the whole list instead of updating single rows, so the selection and scroll position in
// it do not survive a change.
void OpenItemsPopoverView::reload()
{
    m_list->clear();
    const RecordPtr tab = m_ctl.listController ? m_ctl.listController->selectedObject() : nullptr;
    const QLocale locale;
    int count = 0;
    if (tab) {
        for (const RecordPtr& e : ThelistView(*tab).entries()) {
            const ItemView entry(*e);
            if (!entry.isUnpaid())
                continue;
            // An entry without a date is still listed and counted; only its date cell stays empty.
            const std::optional<Date> date = entry.date().toDate();
            const float open = entry.openGross();
            auto* row = new QTreeWidgetItem(m_list);
            // The day is taken in local time: a moment stored as 31 March 23:30 UTC is listed as 1
            // April where the clock is two hours ahead.
            row->setText(0, date ? locale.toString(date->toDateTime().toLocalTime().date(), QLocale::ShortFormat)
                                 : QString());
            row->setText(1, entry.title());
            // Two decimals in the user's number format: 1234.5 reads 1,234.50 in US English and
            // 1.234,50 in German.
            row->setText(2, locale.toString(double(open), 'f', 2));
            row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            // Only amounts below zero are red; an open amount of exactly zero is green.
            row->setForeground(2, open < 0 ? colors::red() : colors::green());
            ++count;
        }
    }
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(2);
    // Exactly one of the two is visible: the list with at least one row, otherwise the label. With
    // no tab selected the count stays 0 and the label shows as well.
    m_list->setVisible(count > 0);
    m_empty->setVisible(count == 0);
}

// ---- the entry's own DATEV data ----------------------------------------------------------------

DatevPopoverView::DatevPopoverView(AddController* controller, QWidget* owner)
    : m_c(controller), m_box(new QCheckBox(this)), m_account(new QLineEdit(this)), m_key(new QLineEdit(this))
{
    const Localizer* l = controller->services().localizer;
    const auto loc = [l](const char* k) { return l ? l->text(key(k)) : key(k); };
    setObjectName(QStringLiteral("multiPopoverViewDatev"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading(loc("DATEV settings"), this));
    m_box->setText(loc("Export this entry with its own contra account and tax key"));
    m_box->setObjectName(QStringLiteral("customDatevData"));
    layout->addWidget(m_box);
    auto* form = new QFormLayout;
    m_account->setObjectName(QStringLiteral("customDatevAccount"));
    m_key->setObjectName(QStringLiteral("customDatevKey"));
    m_account->setMinimumWidth(120);
    m_key->setMaximumWidth(60);
    form->addRow(loc("Contra account"), m_account);
    form->addRow(loc("Tax key"), m_key);
    layout->addLayout(form);
    auto* hint = new QLabel(loc("Without its own data the entry is exported with the default contra account of the "
                                "preferences and the tax key of its VAT rate."),
                            this);
    hint->setWordWrap(true);
    hint->setFixedWidth(340);
    layout->addWidget(hint);

    // clicked comes only from the user, unlike toggled. Reading the entry again afterwards makes
    // the box show what the entry really holds, and enables or disables the two fields to match.
    connect(m_box, &QCheckBox::clicked, this, [this](bool on) {
        m_c->entries().setEntryValue(ItemKeys::customDatevData(), Value::boolean(on));
        load();
    });
    // textEdited is not sent for setText(), so filling the field in load() writes nothing back.
    // Blanks at the ends are not stored: " 1200 " goes into the entry as "1200".
    connect(m_account, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_c->entries().setEntryValue(ItemKeys::customDatevAccount(), Value::string(text.trimmed())); });
    connect(m_key, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_c->entries().setEntryValue(ItemKeys::customDatevKey(), Value::string(text.trimmed())); });
    // The items controller has to exist before this view does, since load() reads its selection at
    // the end of the constructor.
    ArrayController* items = m_c->controllers().itemsController;
    connect(&m_c->entries(), &EntryEditing::itemWindowChanged, this, &DatevPopoverView::load);
    connect(items, &ArrayController::selectionChanged, this, &DatevPopoverView::load);
    connect(items, &ArrayController::objectChanged, this, [this, items](qsizetype index) {
        if (items->arrangedObjectAt(index) == items->selectedObject())
            load();
    });
    load();
    adopt(this, owner);
}

// Shows the selected entry and works out what may be edited. The box needs an entry that is not
// read-only; the fields also need the box to be on. A read-only entry therefore still shows its
// data, but greyed out.
void DatevPopoverView::load()
{
    const RecordPtr e = m_c->controllers().itemsController->selectedObject();
    const bool editable = e && !m_c->entries().itemWindow().readOnly;
    const bool own = e && ItemView(*e).hasCustomDatevData();
    {
        const QSignalBlocker block(m_box);
        m_box->setChecked(own);
    }
    m_box->setEnabled(editable);
    // Shared by both fields so that they follow the same rules. A field keeps showing the stored
    // text when the box is off; it is merely disabled, so turning the box off clears nothing.
    const auto show = [&](QLineEdit* field, const QString& text) {
        // The field being typed in keeps its own text (trimmed blanks included).
        if (!field->hasFocus() && field->text() != text)
            field->setText(text);
        field->setEnabled(editable && own);
    };
    show(m_account, e ? ItemView(*e).customDatevAccount() : QString());
    show(m_key, e ? ItemView(*e).customDatevKey() : QString());
}

// ---- the windows' views --------------------------------------------------------------------------

QHash<int, QWidget*> makeEntryPopoverViews(AddController* controller, QWidget* owner)
{
    const Localizer* l = controller->services().localizer;
    const auto loc = [l](const char* k) { return l ? l->text(key(k)) : key(k); };
    // The hash holds plain pointers and owns none of the views.
    QHash<int, QWidget*> views;
    views.insert(popovertag::Calculator, new CalculatorView(controller, owner));
    // In each pair the setting's name serves twice: as the key that is read and written, and as
    // the object name of the check box. Changing a name affects both.
    views.insert(popovertag::EntrySettings,
                 new SettingsPopoverView(controller->services().settings, loc("New entries"),
                                         {{settingkeys::alwaysRememberLastSettings.name(), loc("Take the settings of the last entry")},
                                          {settingkeys::rememberDate.name(), loc("Take the date of the last entry")},
                                          {settingkeys::carryVatAutomatically.name(), loc("Carry VAT")},
                                          {settingkeys::setTaxAutomatically.name(), loc("Take the first VAT rate")},
                                          {settingkeys::alwaysShowDateDrawer.name(), loc("Open the calendar with the window")},
                                          {settingkeys::alwaysShowItemHelpDrawer.name(), loc("Open the help with the window")}},
                                         owner));
    // This key is not readable text in itself: without a localizer the popover would show just the
    // word ItemHelpText.
    views.insert(popovertag::EntryHelp, makeHelpPopoverView(QStringLiteral("itemHelpView"), loc("ItemHelpText"), owner));
    views.insert(popovertag::Datev, new DatevPopoverView(controller, owner));
    return views;
}

QHash<int, QWidget*> makePeriodPopoverViews(AddController* controller, PeriodWindow* yearWindow,
                                            PeriodWindow* tabWindow)
{
    const Localizer* l = controller->services().localizer;
    const auto loc = [l](const char* k) { return l ? l->text(key(k)) : key(k); };
    const SharedControllers& ctl = controller->controllers();
    QHash<int, QWidget*> views;
    // Both windows must exist by now, as their help texts are read here; these were looked up when
    // the windows were configured, so they do not pass through loc again. Each view belongs to the
    // window it serves.
    views.insert(popovertag::YearHelp, makeHelpPopoverView(QStringLiteral("yearHelpView"), yearWindow->helpText(), yearWindow));
    views.insert(popovertag::YearComment,
                 new RecordTextPopoverView(ctl.yearController, YearKeys::comment(), loc("Comment on the year"), yearWindow));
    views.insert(popovertag::TabHelp, makeHelpPopoverView(QStringLiteral("tabHelpView"), tabWindow->helpText(), tabWindow));
    // The same editor class serves year and tab; only the controller that supplies the selection
    // and the key differ.
    views.insert(popovertag::TabComment,
                 new RecordTextPopoverView(ctl.listController, ThelistKeys::comment(), loc("Comment on the tab"), tabWindow));
    return views;
}

} // namespace selvano
