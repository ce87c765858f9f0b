#pragma once
// The main toolbar: twelve command items, the default arrangement and the items
// the user may place, and the user's own arrangement, kept in the settings.
//
// Items carry no target: choosing one sends its action name ("listButtonAction",
// ...) to the action handler, which in the program is MainWindowCommands::perform.
// Labels and tool tips are German localisation keys looked up through the
// Localizer; images come from the ImageLibrary. The print and export items can be
// built but are offered in neither list: printing and exporting come from the menu.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

#include <functional>

class QAction;
class QWidget;

namespace selvano {

class ImageLibrary;
class Localizer;
class SettingsStore;

// Item identifiers: each holds its own name.
inline const QString NewEntryItemIdentifier = QStringLiteral("NewEntryItemIdentifier");
inline const QString PostenItemIdentifier = QStringLiteral("PostenItemIdentifier");
inline const QString RechnerItemIdentifier = QStringLiteral("RechnerItemIdentifier");
inline const QString JahrItemIdentifier = QStringLiteral("JahrItemIdentifier");
inline const QString PrintItemIdentifier = QStringLiteral("PrintItemIdentifier");
inline const QString ExportItemIdentifier = QStringLiteral("ExportItemIdentifier");
inline const QString DeleteItemIdentifier = QStringLiteral("DeleteItemIdentifier");
inline const QString JournalItemIdentifier = QStringLiteral("JournalItemIdentifier");
inline const QString SearchItemIdentifier = QStringLiteral("SearchItemIdentifier");
inline const QString VoranmeldungItemIdentifier = QStringLiteral("VoranmeldungItemIdentifier");
inline const QString KassenbuchItemIdentifier = QStringLiteral("KassenbuchItemIdentifier");
inline const QString UebersichtItemIdentifier = QStringLiteral("UebersichtItemIdentifier");
// The spacing items.
inline const QString ToolbarSpaceItemIdentifier = QStringLiteral("NSToolbarSpaceItem");
inline const QString ToolbarFlexibleSpaceItemIdentifier = QStringLiteral("NSToolbarFlexibleSpaceItem");
inline const QString ToolbarSeparatorItemIdentifier = QStringLiteral("NSToolbarSeparatorItem");

struct ToolbarItemDescription {
    QString identifier;
    QString labelKey;   // label and palette label
    QString image;      // ImageLibrary name
    QString action;     // MainWindowCommands action name
    QString toolTipKey;
};

bool isToolbarSpacingItem(const QString& identifier);

// The arrangement being edited in the customisation dialog: the toolbar's items
// in order, and the palette of what may be added. A command item stands at most
// once in the toolbar; the spacing items as often as the user likes.
class ToolbarArrangement {
public:
    ToolbarArrangement(QStringList items, QStringList allowed, QStringList defaults);

    const QStringList& items() const { return m_items; }
    // The allowed items not in the toolbar, then the spacing items, in the allowed order.
    QStringList palette() const;

    // Inserts a palette item before `index` (appends when out of range); false
    // when it is not offered by the palette.
    bool insert(const QString& identifier, int index);
    bool removeAt(int index);
    // Moves the item at `from` to `to`; false when either is out of range.
    bool move(int from, int to);
    void restoreDefault() { m_items = m_defaults; }

    // Keeps the allowed items of a stored list in its order, each command once.
    static QStringList sanitized(const QStringList& stored, const QStringList& allowed);

private:
    QStringList m_items;
    QStringList m_allowed;
    QStringList m_defaults;
};

class ToolbarController : public QObject {
    Q_OBJECT
public:
    // The toolbar's identifier; the arrangement is kept under configurationKey().
    static const QString kIdentifier;
    static QString configurationKey();
    // Inside the stored configuration: the list of item identifiers.
    static const QString kItemIdentifiersKey;

    // Creates the toolbar in the stored arrangement (the default without one); its items (their
    // actions and images) are made the first time the toolbar is asked for.
    ToolbarController(SettingsStore* settings, const Localizer* localizer, const ImageLibrary* images,
                      QObject* parent = nullptr);
    ~ToolbarController() override;

    QToolBar* toolbar() const;
    // Where the items' actions go.
    void setActionHandler(std::function<void(const QString& action)> handler) { m_handler = std::move(handler); }

    static const QList<ToolbarItemDescription>& itemDescriptions();
    static const ToolbarItemDescription* itemDescription(const QString& identifier);

    QStringList toolbarDefaultItemIdentifiers() const;
    QStringList toolbarAllowedItemIdentifiers() const;
    // A fresh item for one of the twelve command identifiers, whatever willBeInserted
    // says (a child of `parent`); null for any other identifier.
    QAction* itemForItemIdentifier(const QString& identifier, bool willBeInserted, QObject* parent) const;

    // The toolbar's items in order.
    QStringList itemIdentifiers() const { return m_current; }
    // Shows the items in this order and keeps the arrangement in the settings.
    void setItemIdentifiers(const QStringList& identifiers);

    // The customisation dialog, window-modal on `parent`; applies and keeps the
    // new arrangement when the user confirms it.
    void runCustomizationPalette(QWidget* parent);

signals:
    void arrangementChanged();

private:
    void rebuild();
    QStringList storedArrangement(bool* found) const;

    SettingsStore* m_settings;
    const Localizer* m_localizer;
    const ImageLibrary* m_images;
    QPointer<QToolBar> m_toolbar;
    bool m_itemsMade = false;
    QStringList m_current;
    std::function<void(const QString&)> m_handler;
};

} // namespace selvano
