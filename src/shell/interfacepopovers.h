#pragma once
// The shared popover of the small buttons of the entry, year, tab and VAT
// pre-return windows, and the search popover with its button's icon.
// The tags of the popover buttons are in platform/popover.h (popovertag).
#include "platform/services.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace selvano {

class Popover;

class InterfacePopovers : public QObject {
    Q_OBJECT
public:
    explicit InterfacePopovers(const Services& services, QObject* parent = nullptr);

    // The one popover all small buttons share, and the search popover.
    void setMultiPopover(Popover* popover) { m_multiPopover = popover; }
    void setSearchPopover(Popover* popover) { m_searchPopover = popover; }
    // The windows that own the views register them by tag; a null view removes the tag.
    void setPopoverView(int tag, QWidget* view);
    QWidget* popoverView(int tag) const { return m_popoverViews.value(tag); }

    // A popover button was clicked: shows the view of its tag at the button.
    // For the calculator SPLITACTIONNF goes out after the view is chosen and
    // before the popover shows. A tag without a view shows and posts nothing.
    void showMultiPopOver(int tag, QWidget* anchor);
    // What CLOSEMULTIPOPOVERNF does (observed from observeCloseNotification on).
    void closeMultiPopover();
    // Whoever took a value from the shared popover posts CLOSEMULTIPOPOVERNF;
    // from the first call on it closes the popover (later calls change nothing).
    void observeCloseNotification();

    // The search popover: its content, the button it opens at and the search field in it.
    void setSearchControls(QWidget* content, QWidget* searchButton, const QObject* searchField);
    void showSearchPopover();
    // A text field's text changed; only the search field counts: its button
    // shows "searchBlue" while the field holds text, else "searchTemplate".
    void controlTextDidChange(const QObject* field, const QString& text);
    const QString& searchButtonImage() const { return m_searchButtonImage; }

signals:
    void searchButtonImageChanged(const QString& imageName);

private:
    Services m_s;
    Popover* m_multiPopover = nullptr;
    Popover* m_searchPopover = nullptr;
    QHash<int, QPointer<QWidget>> m_popoverViews;
    QPointer<QWidget> m_searchContent;
    QPointer<QWidget> m_searchButton;
    QPointer<const QObject> m_searchField;
    QString m_searchButtonImage = QStringLiteral("searchTemplate");
    bool m_closeObserved = false;
};

} // namespace selvano
