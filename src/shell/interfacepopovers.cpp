/*
 * Shows a registered view in the one shared popover by the tag of the clicked button, and keeps a
 * search button's image in step with its field. Views and controls are held weakly, so a destroyed
 * one simply shows nothing. The popovers and views have to be set before a click can have an
 * effect.
 */
#include "shell/interfacepopovers.h"

#include "platform/mainloop.h"
#include "platform/popover.h"

namespace selvano {

InterfacePopovers::InterfacePopovers(const Services& services, QObject* parent) : QObject(parent), m_s(services) {}

void InterfacePopovers::setPopoverView(int tag, QWidget* view)
{
    if (view)
        m_popoverViews.insert(tag, view);
    else
        m_popoverViews.remove(tag);
}

void InterfacePopovers::showMultiPopOver(int tag, QWidget* anchor)
{
    // An unknown tag and a view destroyed since it was registered both give null here.
    QWidget* view = m_popoverViews.value(tag);
    if (!view || !m_multiPopover)
        return;
    if (tag == popovertag::Calculator && m_s.notifications)
        m_s.notifications->post(SPLITACTIONNF); // the calculator is prepared before it shows
    m_multiPopover->show(view, anchor);
}

void InterfacePopovers::closeMultiPopover()
{
    if (m_multiPopover)
        m_multiPopover->close();
}

void InterfacePopovers::observeCloseNotification()
{
    if (!m_s.notifications || m_closeObserved)
        return;
    // Without this flag a second call would add a second observer.
    m_closeObserved = true;
    QPointer<InterfacePopovers> self(this);
    m_s.notifications->addObserver(CLOSEMULTIPOPOVERNF, this, [self] {
        if (self)
            self->closeMultiPopover();
    });
}

void InterfacePopovers::setSearchControls(QWidget* content, QWidget* searchButton, const QObject* searchField)
{
    m_searchContent = content;
    m_searchButton = searchButton;
    m_searchField = searchField;
}

void InterfacePopovers::showSearchPopover()
{
    if (m_searchPopover && m_searchContent)
        m_searchPopover->show(m_searchContent, m_searchButton);
}

void InterfacePopovers::controlTextDidChange(const QObject* field, const QString& text)
{
    if (!field || field != m_searchField)
        return;
    const QString image = text.isEmpty() ? QStringLiteral("searchTemplate") : QStringLiteral("searchBlue");
    // Typing "a", then "ab", stays at searchBlue, so the signal goes out for the first letter
    // alone.
    if (image == m_searchButtonImage)
        return;
    m_searchButtonImage = image;
    emit searchButtonImageChanged(image);
}

} // namespace selvano
