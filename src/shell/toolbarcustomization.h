#pragma once
// The dialog in which the user arranges the main toolbar: the items that can be
// added on the left, the toolbar's items in order on the right; Add, Remove,
// Move Up, Move Down and Restore Default change the arrangement, OK keeps it.
#include "shell/maintoolbar.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace selvano {

class ToolbarCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    ToolbarCustomizeDialog(const ToolbarController& toolbar, const Localizer* localizer, const ImageLibrary* images,
                           QWidget* parent = nullptr);

    const ToolbarArrangement& arrangement() const { return m_arrangement; }

    QListWidget* paletteList() const { return m_palette; }
    QListWidget* toolbarList() const { return m_items; }

    // The buttons' commands.
    void addSelected();    // the palette's selected item, after the toolbar's selected one (or at the end)
    void removeSelected();
    void moveSelected(int delta);
    void restoreDefault();

private:
    void refill(int selectRow);
    void updateButtons();
    QString label(const QString& identifier) const;
    QString text(const QString& key) const;

    ToolbarArrangement m_arrangement;
    const Localizer* m_localizer;
    const ImageLibrary* m_images;
    QListWidget* m_palette = nullptr;
    QListWidget* m_items = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
};

} // namespace selvano
