#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>

using namespace selvano;

TEST(SettingKeys, EveryNameIsInTheTableOnceWithOneType)
{
    const QList<SettingKeyInfo>& table = settingKeyTable();
    ASSERT_GT(table.size(), 100);
    QHash<QString, int> seen;
    for (const SettingKeyInfo& k : table) {
        EXPECT_FALSE(k.name.isEmpty());
        EXPECT_EQ(k.name, k.name.trimmed()) << qPrintable(k.name);
        EXPECT_FALSE(seen.contains(k.name)) << "named twice: " << qPrintable(k.name);
        seen.insert(k.name, 1);
    }
    // The spellings the file has, typos and all.
    EXPECT_EQ(settingkeys::alwaysShowYearHelpDrawer.name(), QStringLiteral("prefsAlwaysShowYearHelpDawer"));
    EXPECT_EQ(settingkeys::welcomerShown.name(), QStringLiteral("isWelcomeerShown"));
    EXPECT_EQ(settingkeys::locNet.name(), QStringLiteral("loc(net)"));

    // Keys made at run time are not table entries, and stay out of it.
    const qsizetype before = table.size();
    EXPECT_EQ(settingkeys::vatRate(2).name(), QStringLiteral("prefs2Rate"));
    EXPECT_EQ(settingkeys::vatRateTitle(3).name(), QStringLiteral("prefs3RateTitle"));
    EXPECT_EQ(settingkeys::periodFigure(QStringLiteral("tax1SumField")).name(), QStringLiteral("tab-tax1SumField"));
    EXPECT_EQ(settingkeys::csvImportCheck(4).name(), QStringLiteral("csv4Check"));
    EXPECT_EQ(settingKeyTable().size(), before);
}

// Every type reads what it wrote, reads an absent key as the store does, and
// leaves the value in the form the file keeps.
TEST(SettingKeys, EachTypeReadsAndWritesItsValue)
{
    SettingsStore s{QString()};
    const BoolSetting flag(QStringLiteral("t.flag"));
    const IntSetting number(QStringLiteral("t.int"));
    const DoubleSetting real(QStringLiteral("t.double"));
    const FloatSetting single(QStringLiteral("t.float"));
    const StringSetting text(QStringLiteral("t.text"));
    const DateSetting date(QStringLiteral("t.date"));
    const ArraySetting list(QStringLiteral("t.array"));
    const DictSetting dict(QStringLiteral("t.dict"));
    const ValueSetting any(QStringLiteral("t.value"));

    EXPECT_FALSE(s.get(flag));
    EXPECT_EQ(s.get(number), 0);
    EXPECT_EQ(s.get(real), 0.0);
    EXPECT_EQ(s.get(single), 0.0f);
    EXPECT_EQ(s.get(text), QString());
    EXPECT_FALSE(s.get(date).has_value());
    EXPECT_TRUE(s.get(list).isEmpty());
    EXPECT_TRUE(s.get(dict).isEmpty());
    EXPECT_TRUE(s.get(any).isNull());
    EXPECT_FALSE(s.contains(flag));

    s.set(flag, true);
    s.set(number, qint64(1) << 40);
    s.set(real, 0.1);
    s.set(single, 19.5f);
    s.set(text, QStringLiteral("Müller & Söhne"));
    s.set(date, Date{441763200.0});
    s.set(list, Array{Value::string(QStringLiteral("a"))});
    Dict d;
    d.set(QStringLiteral("k"), Value::int32(3));
    s.set(dict, d);
    s.set(any, Value::int32(7));

    EXPECT_TRUE(s.get(flag));
    EXPECT_EQ(s.value(flag.name()).kind(), Value::Kind::Bool);
    EXPECT_EQ(s.get(number), qint64(1) << 40);
    EXPECT_EQ(s.get(real), 0.1);
    EXPECT_EQ(s.get(single), 19.5f);
    EXPECT_EQ(s.get(text), QStringLiteral("Müller & Söhne"));
    EXPECT_EQ(s.get(date)->seconds, 441763200.0);
    ASSERT_EQ(s.get(list).size(), 1);
    EXPECT_EQ(s.get(dict).value(QStringLiteral("k")).toInt(), 3);
    EXPECT_EQ(s.get(any).toInt(), 7);

    // A typed read converts like the store's getters: a flag stored as a text.
    s.setString(flag.name(), QStringLiteral("YES"));
    EXPECT_TRUE(s.get(flag));

    s.remove(text);
    EXPECT_FALSE(s.contains(text));
    EXPECT_EQ(s.get(text), QString());
}

// The names follow the conventions of the store: "prefs" keys are settings,
// "loc" keys the report label texts, which are all texts.
TEST(SettingKeys, LabelTextsAreTexts)
{
    int labels = 0;
    for (const SettingKeyInfo& k : settingKeyTable())
        if (k.name.startsWith(QLatin1String("loc"))) {
            ++labels;
            EXPECT_EQ(k.type, SettingType::String) << qPrintable(k.name);
        }
    EXPECT_GE(labels, 50);
}
