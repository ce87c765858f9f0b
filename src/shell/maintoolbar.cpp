/*
 * Turns an ordered list of item identifiers into the main toolbar and lets the user rearrange it.
 * The controller's current list is the state everything follows: it is read from the settings at
 * construction, turned into actions by a rebuild, and replaced through one setter that filters,
 * stores, rebuilds and then signals. The customisation dialog works on its own arrangement and
 * hands the list back when accepted. Stored, edited and newly set lists pass through the same
 * filter, which drops unknown identifiers and repeated commands. A click travels as an action name
 * to the handler, so the toolbar needs no knowledge of the commands behind it.
 */
#include "shell/maintoolbar.h"

#include "platform/images.h"
#include "platform/localization.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "shell/toolbarcustomization.h"

#include <QAction>
#include <QMenu>
#include <QSizePolicy>
#include <QToolBar>
#include <QWidgetAction>

namespace selvano {

namespace {

// A spacing item: a blank of fixed width, or one that takes the free room.
class SpacerAction : public QWidgetAction {
public:
    SpacerAction(bool flexible, QObject* parent) : QWidgetAction(parent), m_flexible(flexible) {}

protected:
    QWidget* createWidget(QWidget* parent) override
    {
        auto* w = new QWidget(parent);
        w->setObjectName(objectName());
        // An expanding blank shares the spare width with the other expanding ones in the toolbar,
        // so two of them split the items into left, middle and right groups.
        if (m_flexible)
            w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        else
            w->setFixedWidth(16);
        return w;
    }

private:
    bool m_flexible;
};

} // namespace

// Separators count as spacing too. What this returns true for may be repeated in an arrangement
// and stays in the palette after being placed.
bool isToolbarSpacingItem(const QString& identifier)
{
    return identifier == ToolbarSpaceItemIdentifier || identifier == ToolbarFlexibleSpaceItemIdentifier ||
           identifier == ToolbarSeparatorItemIdentifier;
}

// ---- the arrangement being edited ---------------------------------------------------

ToolbarArrangement::ToolbarArrangement(QStringList items, QStringList allowed, QStringList defaults)
    : m_items(sanitized(items, allowed)), m_allowed(std::move(allowed)), m_defaults(std::move(defaults))
{
}

// Computed afresh from the current items, so a command leaves the palette when inserted and
// returns when removed, with no second list to keep in step. With A, B and a space allowed and A
// and a space placed, the result is B and a space.
QStringList ToolbarArrangement::palette() const
{
    QStringList out;
    for (const QString& id : m_allowed)
        if (isToolbarSpacingItem(id) || !m_items.contains(id))
            out << id;
    return out;
}

bool ToolbarArrangement::insert(const QString& identifier, int index)
{
    // Asking the palette checks two rules at once: the identifier must be allowed, and a command
    // must not already be in the toolbar.
    if (!palette().contains(identifier))
        return false;
    // An index equal to the size is valid and appends. In a list of three, both -1 and 9 become 3.
    if (index < 0 || index > m_items.size())
        index = int(m_items.size());
    m_items.insert(index, identifier);
    return true;
}

bool ToolbarArrangement::removeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return false;
    m_items.removeAt(index);
    return true;
}

bool ToolbarArrangement::move(int from, int to)
{
    if (from < 0 || from >= m_items.size() || to < 0 || to >= m_items.size())
        return false;
    // The target is the item's position after the move: moving 0 to 2 in A, B, C gives B, C, A.
    // QList::move needs both positions to be in range, hence the check before it.
    m_items.move(from, to);
    return true;
}

// The first occurrence of a command wins and later ones are dropped. With A and a space allowed,
// the list A, space, A, X, space becomes A, space, space.
QStringList ToolbarArrangement::sanitized(const QStringList& stored, const QStringList& allowed)
{
    QStringList out;
    for (const QString& id : stored) {
        if (!allowed.contains(id))
            continue;
        if (!isToolbarSpacingItem(id) && out.contains(id))
            continue;
        out << id;
    }
    return out;
}

// ---- the controller ----------------------------------------------------------------

const QString ToolbarController::kIdentifier = QStringLiteral("com.dravikapp.Selvano_1.4.toolbar");
// This key is part of the saved format: with another spelling, arrangements already stored would
// no longer be found and the default would appear instead.
const QString ToolbarController::kItemIdentifiersKey = QStringLiteral("TB Item Identifiers");

QString ToolbarController::configurationKey()
{
    return settingkeys::toolbarConfiguration(kIdentifier).name();
}

const QList<ToolbarItemDescription>& ToolbarController::itemDescriptions()
{
    // Built once, on the first call, and kept until the program ends, so the pointers that
    // itemDescription() returns into it stay valid.
    static const QList<ToolbarItemDescription> descriptions = {
        {NewEntryItemIdentifier, QStringLiteral("Neue Abrechnung"), QStringLiteral("tabTemplate"),
         QStringLiteral("listButtonAction"),
         QStringLiteral("Hier klicken um einen neuen Abrechnungszeitraum anzulegen")},
        {JahrItemIdentifier, QStringLiteral("Neues Jahr"), QStringLiteral("yearTemplate"),
         QStringLiteral("yearButtonAction"), QStringLiteral("Hier klicken um einen neues Jahr anzulegen")},
        {PostenItemIdentifier, QStringLiteral("Neuer Posten"), QStringLiteral("toolbarNewTemplate"),
         QStringLiteral("addItemButtonAction"), QStringLiteral("Hier klicken um einen neuen Posten anzulegen")},
        {DeleteItemIdentifier, QStringLiteral("Posten löschen"), QStringLiteral("toolbarDeleteTemplate"),
         QStringLiteral("deleteItemButtonAction"), QStringLiteral("Hier klicken um ausgewählten Posten zu löschen")},
        {RechnerItemIdentifier, QStringLiteral("Rechner"), QStringLiteral("calculatorTemplate"),
         QStringLiteral("calculatorButtonAction"), QStringLiteral("Hier klicken um den Taschnrechner zu öffnen")},
        {PrintItemIdentifier, QStringLiteral("Drucken"), QStringLiteral("printTemplate"),
         QStringLiteral("printButtonAction"),
         QStringLiteral("Hier klicken um Übersicht Abrechnungszeitraum zu drucken")},
        {ExportItemIdentifier, QStringLiteral("Exportieren"), QStringLiteral("exportTemplate"),
         QStringLiteral("exportButtonAction"),
         QStringLiteral("Hier klicken um Übersicht Abrechnungszeitraum zu exportieren")},
        {JournalItemIdentifier, QStringLiteral("Berichte"), QStringLiteral("statisticsTemplate"),
         QStringLiteral("journalButtonAction"),
         QStringLiteral("Hier klicken um Berichte zu erstellen, drucken und exportieren")},
        {SearchItemIdentifier, QStringLiteral("Suche"), QStringLiteral("showTemplate"),
         QStringLiteral("searchButtonAction"), QStringLiteral("Hier klicken um nach Posten zu suchen")},
        {VoranmeldungItemIdentifier, QStringLiteral("Voranmeldung"), QStringLiteral("taxTemplate"),
         QStringLiteral("voranmeldungButtonAction"),
         QStringLiteral("Hier klicken um Voranmeldung vorzubereiten und zu verwalten")},
        {KassenbuchItemIdentifier, QStringLiteral("Kassenbuch"), QStringLiteral("cashTemplate"),
         QStringLiteral("kassenbuchButtonAction"),
         QStringLiteral("Hier klicken um das Kassenbuch einzusehen und auszudrucken")},
        {UebersichtItemIdentifier, QStringLiteral("Übersicht"), QStringLiteral("overviewTemplate"),
         QStringLiteral("ubersichtButtonAction"), QStringLiteral("Hier klicken um die Jahresübersicht einzusehen")},
    };
    return descriptions;
}

const ToolbarItemDescription* ToolbarController::itemDescription(const QString& identifier)
{
    for (const ToolbarItemDescription& info : itemDescriptions())
        if (info.identifier == identifier)
            return &info;
    return nullptr;
}

// The settings, localizer and images may each be null, but they are kept as plain pointers and
// used again at later rebuilds, so they must outlive that use. The toolbar starts without a
// parent; a window takes ownership when it adopts it.
ToolbarController::ToolbarController(SettingsStore* settings, const Localizer* localizer, const ImageLibrary* images,
                                     QObject* parent)
    : QObject(parent), m_settings(settings), m_localizer(localizer), m_images(images)
{
    m_toolbar = new QToolBar;
    m_toolbar->setObjectName(kIdentifier);
    m_toolbar->setWindowTitle(m_localizer ? m_localizer->text(QStringLiteral("Toolbar")) : QStringLiteral("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // With this policy Qt emits a signal for a right click, so our own menu appears and not the
    // main window's standard one for showing and hiding toolbars.
    m_toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_toolbar, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu;
        const QString text = m_localizer ? m_localizer->text(QStringLiteral("Customize Toolbar…"))
                                         : QStringLiteral("Customize Toolbar…");
        QAction* customize = menu.addAction(text);
        // exec() returns null when the menu is dismissed, which differs from the customise action,
        // so nothing opens.
        if (menu.exec(m_toolbar->mapToGlobal(pos)) == customize)
            runCustomizationPalette(m_toolbar->window());
    });

    // The flag tells an empty stored list from a missing one: a user who removed every item keeps
    // an empty toolbar and does not get the default back.
    bool found = false;
    const QStringList stored = storedArrangement(&found);
    m_current = found ? ToolbarArrangement::sanitized(stored, toolbarAllowedItemIdentifiers())
                      : toolbarDefaultItemIdentifiers();
}

// The first call makes the items, unless setItemIdentifiers() has already done so. The result is
// null once the window that owned the toolbar has deleted it.
QToolBar* ToolbarController::toolbar() const
{
    if (!m_itemsMade)
        const_cast<ToolbarController*>(this)->rebuild();
    return m_toolbar;
}

// The guarded pointer becomes null if a window has already deleted the toolbar, so it is not
// deleted twice.
ToolbarController::~ToolbarController()
{
    // A toolbar that no window took over is still ours.
    if (m_toolbar && !m_toolbar->parent())
        delete m_toolbar;
}

// The constructor uses this list unfiltered, so its identifiers must also be in the allowed list;
// otherwise an item would show at first and vanish once an arrangement is saved.
QStringList ToolbarController::toolbarDefaultItemIdentifiers() const
{
    return {RechnerItemIdentifier,
            ToolbarSpaceItemIdentifier,
            JahrItemIdentifier,
            NewEntryItemIdentifier,
            ToolbarFlexibleSpaceItemIdentifier,
            PostenItemIdentifier,
            DeleteItemIdentifier,
            ToolbarFlexibleSpaceItemIdentifier,
            ToolbarSpaceItemIdentifier,
            SearchItemIdentifier,
            VoranmeldungItemIdentifier,
            ToolbarSpaceItemIdentifier,
            UebersichtItemIdentifier,
            KassenbuchItemIdentifier,
            JournalItemIdentifier};
}

// The order here is the order of the palette. A new command needs an entry here as well as a
// description, or the filter drops it from every arrangement.
QStringList ToolbarController::toolbarAllowedItemIdentifiers() const
{
    return {JahrItemIdentifier,         NewEntryItemIdentifier,    PostenItemIdentifier,
            DeleteItemIdentifier,       VoranmeldungItemIdentifier, RechnerItemIdentifier,
            UebersichtItemIdentifier,   KassenbuchItemIdentifier,  JournalItemIdentifier,
            SearchItemIdentifier,       ToolbarSeparatorItemIdentifier, ToolbarSpaceItemIdentifier,
            ToolbarFlexibleSpaceItemIdentifier};
}

QAction* ToolbarController::itemForItemIdentifier(const QString& identifier, bool, QObject* parent) const
{
    const ToolbarItemDescription* info = itemDescription(identifier);
    if (!info)
        return nullptr;
    auto* item = new QAction(parent);
    item->setObjectName(info->identifier);
    const QString label = m_localizer ? m_localizer->text(info->labelKey) : info->labelKey;
    item->setText(label);
    item->setIconText(label);
    item->setToolTip(m_localizer ? m_localizer->text(info->toolTipKey) : info->toolTipKey);
    if (m_images)
        item->setIcon(m_images->icon(info->image));
    const QString action = info->action;
    connect(item, &QAction::triggered, this, [this, action] {
        // The handler is looked up at the click, so it can be set or replaced after the items are
        // made. Without one the click does nothing.
        if (m_handler)
            m_handler(action);
    });
    return item;
}

void ToolbarController::setItemIdentifiers(const QStringList& identifiers)
{
    m_current = ToolbarArrangement::sanitized(identifiers, toolbarAllowedItemIdentifiers());
    if (m_settings) {
        Array ids;
        for (const QString& id : m_current)
            ids << Value::string(id);
        // The stored dictionary is read, changed in one key and written back, so its other entries
        // survive.
        const DictSetting key = settingkeys::toolbarConfiguration(kIdentifier);
        Dict configuration = m_settings->get(key);
        configuration.set(kItemIdentifiersKey, Value::array(ids));
        m_settings->set(key, configuration);
    }
    // The signal comes after the rebuild, so listeners find the new items in place.
    rebuild();
    emit arrangementChanged();
}

QStringList ToolbarController::storedArrangement(bool* found) const
{
    *found = false;
    if (!m_settings)
        return {};
    const Value ids = m_settings->get(settingkeys::toolbarConfiguration(kIdentifier)).value(kItemIdentifiersKey);
    // A value that is not an array counts as nothing stored and leads to the default. Inside an
    // array, entries that are not strings are skipped, but the list still counts as found.
    if (!ids.isArray())
        return {};
    *found = true;
    QStringList out;
    for (const Value& v : ids.toArray())
        if (v.isString())
            out << v.toString();
    return out;
}

void ToolbarController::rebuild()
{
    m_itemsMade = true;
    if (!m_toolbar)
        return;
    // Every action on the toolbar is deleted, including any added from elsewhere, and pointers to
    // earlier items become invalid. The loop runs over a copy because removing actions changes the
    // toolbar's own list.
    const QList<QAction*> old = m_toolbar->actions();
    for (QAction* a : old) {
        m_toolbar->removeAction(a);
        delete a;
    }
    for (const QString& id : m_current) {
        QAction* a = nullptr;
        if (id == ToolbarSeparatorItemIdentifier) {
            a = new QAction(m_toolbar);
            a->setSeparator(true);
        } else if (id == ToolbarSpaceItemIdentifier || id == ToolbarFlexibleSpaceItemIdentifier) {
            a = new SpacerAction(id == ToolbarFlexibleSpaceItemIdentifier, m_toolbar);
        } else {
            a = itemForItemIdentifier(id, true, m_toolbar);
        }
        if (!a)
            continue;
        // The name must be set before the action is added: adding a spacer makes its widget at
        // once, and that widget copies the action's name. Repeated spacers share one name.
        a->setObjectName(id);
        m_toolbar->addAction(a);
    }
}

void ToolbarController::runCustomizationPalette(QWidget* parent)
{
    auto* dialog = new ToolbarCustomizeDialog(*this, m_localizer, m_images, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // open() returns at once, so the result arrives through this signal, while the dialog still
    // exists. Cancelling leaves the toolbar and the settings as they were.
    connect(dialog, &QDialog::accepted, this, [this, dialog] { setItemIdentifiers(dialog->arrangement().items()); });
    dialog->open();
}

} // namespace selvano
