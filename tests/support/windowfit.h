#pragma once
// Whether a window shows its texts whole and fits a small screen: every check box, radio
// button, push button and one-line label shown is at least as wide as its text needs, and
// the window, frame aside, fits the 1024×768 desktop.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QSize>
#include <QString>
#include <QWidget>

namespace testsupport {

// The size a window on a 1024×768 desktop may have: its title bar and frame aside.
inline QSize smallScreenWindowSize()
{
    return {1024 - 8, 768 - 40};
}

// The controls of the window whose text is cut: a check box, radio button or one-line label
// narrower (or lower) than its size hint, a push or tool button narrower than its text and
// a little room (its hint also holds the style's least width of a button).
inline ::testing::AssertionResult noTextCut(const QWidget* window)
{
    QStringList cut;
    const auto check = [&cut, window](const QWidget* w, const QString& text) {
        if (!w->isVisibleTo(window) || text.isEmpty())
            return;
        QSize hint = w->sizeHint();
        if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w))
            hint.setWidth(w->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 6);
        if (w->width() < hint.width() || w->height() < hint.height())
            cut << QStringLiteral("\"%1\" %2×%3 of %4×%5")
                       .arg(text)
                       .arg(w->width())
                       .arg(w->height())
                       .arg(hint.width())
                       .arg(hint.height());
    };
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        check(b, b->text());
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (!l->wordWrap())
            check(l, l->text());
    if (cut.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cut: " << cut.join(QStringLiteral(", ")).toStdString();
}

// Whether the window, at its present size and at its least, fits the small screen.
inline ::testing::AssertionResult fitsSmallScreen(const QWidget* window)
{
    const QSize most = smallScreenWindowSize();
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    if (window->width() <= most.width() && window->height() <= most.height() && least.width() <= most.width() &&
        least.height() <= most.height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << window->width() << "×" << window->height() << ", at least " << least.width()
                                         << "×" << least.height() << ", on a screen that leaves " << most.width()
                                         << "×" << most.height();
}

} // namespace testsupport
