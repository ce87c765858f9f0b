#pragma once
// Test double of a popover: remembers what it shows and how often it was shown
// and closed, and shows nothing.
#include "platform/popover.h"

#include <vector>

namespace selvano {

class RecordingPopover : public Popover {
public:
    struct Showing {
        QWidget* view;
        QWidget* anchor;
    };

    void show(QWidget* view, QWidget* anchor) override
    {
        m_showings.push_back({view, anchor});
        m_view = view;
    }
    void close() override
    {
        if (m_view)
            ++m_closes;
        m_view = nullptr;
    }
    bool isShown() const override { return m_view != nullptr; }
    QWidget* view() const override { return m_view; }

    const std::vector<Showing>& showings() const { return m_showings; }
    int closes() const { return m_closes; }

private:
    std::vector<Showing> m_showings;
    QWidget* m_view = nullptr;
    int m_closes = 0;
};

} // namespace selvano
