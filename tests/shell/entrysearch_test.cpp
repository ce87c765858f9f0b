#include "shell/entrysearch.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>

using namespace selvano;

// The field's clear button is there whenever the field holds text: it is put in with the first
// text, not when the view is made, and once.
TEST(EntrySearchView, TheClearButtonComesWithTheFirstText)
{
    EntrySearchView view(nullptr, nullptr, nullptr);
    QLineEdit* field = view.searchField();
    field->setText(QStringLiteral("Miete"));
    EXPECT_TRUE(field->isClearButtonEnabled());
    field->clear();
    field->setText(QStringLiteral("B"));
    EXPECT_TRUE(field->isClearButtonEnabled());
    EXPECT_EQ(field->findChildren<QAction*>(QStringLiteral("_q_qlineeditclearaction")).size(), 1);
}
