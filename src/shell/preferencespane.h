#pragma once
// What the preferences window's panes share: a pane's frame (margins, heading,
// the help button at its foot), the small controls they are built of, the
// tables over a list controller, and the named commands of other features.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace selvano {

class ArrayController;
class Localizer;

// The text of a key through the localizer (the key itself without one).
QString prefsText(const Localizer* localizer, const char* key);

QLabel* paneIntro(const QString& text, QWidget* parent);
// The heading of a group of controls within a pane.
QLabel* paneSection(const QString& text, QWidget* parent);
// A button that never takes Return from the window's default.
QPushButton* smallButton(const QString& text, const QString& name, QWidget* parent);
// A table of one row per arranged object of the controller, single selection
// bound to the controller's; the columns show the keys with their titles, those
// marked editable edited in place. Without a controller the table stays empty.
QTableView* makeListTable(const char* name, ArrayController* controller, const QStringList& keys,
                          const QStringList& titles, const QList<bool>& editable, QWidget* parent);

// The named actions of the preferences window that other features connect to.
// Each is made once, owned by the window, by the pane whose button triggers it.
class PreferencesCommands {
public:
    explicit PreferencesCommands(QObject* owner) : m_owner(owner) {}

    QAction* make(const char* name, const QString& label);
    QAction* value(const QString& name) const { return m_actions.value(name); }

private:
    QObject* m_owner;
    QHash<QString, QAction*> m_actions;
};

// A pane of the preferences window: its "?" button asks the window for the help drawer.
class PreferencesPane : public QWidget {
    Q_OBJECT
public:
    PreferencesPane(const Localizer* localizer, QWidget* parent);

signals:
    void helpButtonClicked();

protected:
    QString text(const char* key) const { return prefsText(m_localizer, key); }
    // The pane's layout with its margins and its heading.
    QVBoxLayout* startLayout(const QString& heading);
    // The "?" button at the foot of the pane.
    void addHelpButton(QVBoxLayout* layout);

    const Localizer* m_localizer;
};

} // namespace selvano
