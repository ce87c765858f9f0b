// The nine value transformers of the lists, table by table, and the entries,
// years and tabs tables of the main window that bind them.
#include "editing/addcontroller.h"
#include "model/record.h"
#include "model/sharedcontrollers.h"
#include "platform/dateutilities.h"
#include "platform/images.h"
#include "platform/localization.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/testing/manualscheduler.h"
#include "shell/mainwindow.h"
#include "shell/valuetransformers.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QDateTime>
#include <QIcon>
#include <QTableView>
#include <QTimeZone>

#include <cmath>
#include <limits>

using namespace selvano;

namespace {

QString k(const char* s) { return QString::fromUtf8(s); }

// Throws for an unknown name, so the test fails with that class name instead of dereferencing
// null. The reference is to the instance the lookup hands out, not a copy.
const ValueTransformer& named(const char* className)
{
    const ValueTransformer* t = valueTransformerNamed(k(className));
    if (!t)
        throw std::runtime_error(className);
    return *t;
}

Value dict(std::initializer_list<Dict::Entry> entries) { return Value::dict(Dict(entries)); }

// The zone is fixed to Berlin, so the instants built here don't depend on the time zone of the
// machine running the tests.
Date berlin(int y, int m, int d, int h = 12, int min = 0)
{
    return Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Berlin")));
}

// The picture of an icon as the list draws it, to compare with the library's image.
QImage picture(const QVariant& v)
{
    // A value that is no icon, such as an invalid QVariant, gives a null image, which differs from
    // any loaded picture.
    if (!v.canConvert<QIcon>())
        return {};
    // QImage compares size and format as well as pixels, so both sides must be brought to the same
    // form; the image() helpers of the fixtures use the same 32 by 32 and the same format.
    return v.value<QIcon>().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Gives each test its own image library and settings and passes their addresses on in context. A
// test that changes a setting therefore changes what the next transform() call sees, without
// building the context again.
class ListTransformers : public ::testing::Test {
protected:
    ListTransformers() : images(Paths::systemRoots().resources), context{&images, &settings} {}

    QImage image(const char* name) const
    {
        return images.image(k(name)).scaled(32, 32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    QVariant transform(const char* className, const Value& v) const { return named(className).transformedValue(v, context); }

    ImageLibrary images;
    SettingsStore settings{QString()};
    TransformerContext context;
};

} // namespace

TEST_F(ListTransformers, OneSharedInstanceForEachClassName)
{
    const QStringList names = valueTransformerNames();
    // The order counts too, because the result classes below are matched to these names by index.
    EXPECT_EQ(names, (QStringList{"KvFloatToColorTransformer", "KvFloatCashToColorTransformer", "OpenItemColorTransformer",
                                  "KvYearImageTransformer", "KvTabImageTransformer", "KvIsAttachmentTransformer",
                                  "KvDateToYearTransformer", "KvItemToPercentTransformer",
                                  "FloatToPerecentStringTransformer"}));
    // Entry i belongs to names[i]: three colours, then three images, then three texts. A new
    // transformer needs its class inserted at the same position here.
    const ValueTransformer::ResultClass classes[] = {
        ValueTransformer::ResultClass::Color,  ValueTransformer::ResultClass::Color,  ValueTransformer::ResultClass::Color,
        ValueTransformer::ResultClass::Image,  ValueTransformer::ResultClass::Image,  ValueTransformer::ResultClass::Image,
        ValueTransformer::ResultClass::String, ValueTransformer::ResultClass::String, ValueTransformer::ResultClass::String};
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const ValueTransformer* first = valueTransformerNamed(names[i]);
        // An ASSERT, not an EXPECT, because the checks after it dereference the pointer.
        ASSERT_NE(first, nullptr);
        // Compares addresses: a second lookup must return the same object, not an equal new one.
        EXPECT_EQ(valueTransformerNamed(names[i]), first);
        EXPECT_EQ(first->className(), names[i]);
        EXPECT_EQ(first->transformedValueClass(), classes[i]);
        EXPECT_FALSE(first->allowsReverseTransformation());
    }
    EXPECT_EQ(valueTransformerNamed(k("FloatToPercentStringTransformer")), nullptr); // spelled as the lists name it
    EXPECT_EQ(valueTransformerNamed(QString()), nullptr);
}

TEST_F(ListTransformers, Colours)
{
    // The cases further down take their expected colours from these same functions, so a changed
    // shade could pass there unnoticed. Pinning the components here catches it.
    EXPECT_EQ(listcolors::red(), QColor::fromRgbF(0.52844f, 0.083141f, 0.088046f));
    EXPECT_EQ(listcolors::green(), QColor::fromRgbF(0.172f, 0.506f, 0.094f));
    EXPECT_EQ(listcolors::orange(), QColor::fromRgbF(0.902f, 0.459f, 0.259f));
    EXPECT_EQ(listcolors::black(), QColor(Qt::black));

    const QColor red = listcolors::red(), green = listcolors::green(), orange = listcolors::orange(),
                 black = listcolors::black();
    // For KvFloatToColorTransformer only a number below zero in single precision is red. The
    // smallest float above zero is about 1.4e-45, so -1e-50 collapses to a zero, while -1e-40
    // survives as a tiny negative. A missing value is green like zero, and so is a dictionary,
    // whose finalAmount of -1 isn't looked up.
    const struct {
        const char* transformer;
        // What the list line would hand over: a single number, flag or text, or for
        // KvFloatCashToColorTransformer a dictionary with the two sums.
        Value value;
        // With the two sums, a sumEinnahme above zero decides first: 10 against 5 is green, as is
        // 0 against 5. Red needs a sumAusgabe with no sumEinnahme beside it, 10 against 0. Where
        // both are zero or absent, the colour is black. For OpenItemColorTransformer the number 1
        // counts as set, but the text "YES" doesn't.
        QColor colour;
    } cases[] = {
        {"KvFloatToColorTransformer", Value::float32(-0.01f), red},
        {"KvFloatToColorTransformer", Value::float32(0.0f), green},
        {"KvFloatToColorTransformer", Value::float32(-0.0f), green},
        {"KvFloatToColorTransformer", Value(), green},
        {"KvFloatToColorTransformer", Value::float32(12.5f), green},
        {"KvFloatToColorTransformer", Value::int32(-1), red},
        {"KvFloatToColorTransformer", Value::real(-1e-50), green}, // −0 in single precision
        {"KvFloatToColorTransformer", Value::real(-1e-40), red},   // still below 0 as a float
        {"KvFloatToColorTransformer", Value::string(k("-3,50")), red},
        {"KvFloatToColorTransformer", dict({{k("finalAmount"), Value::float32(-1)}}), green},

        {"KvFloatCashToColorTransformer", dict({{k("sumAusgabe"), Value::float32(10)}, {k("sumEinnahme"), Value::float32(0)}}), red},
        {"KvFloatCashToColorTransformer", dict({{k("sumAusgabe"), Value::float32(0)}, {k("sumEinnahme"), Value::float32(5)}}), green},
        {"KvFloatCashToColorTransformer", dict({{k("sumAusgabe"), Value::float32(10)}, {k("sumEinnahme"), Value::float32(5)}}), green},
        {"KvFloatCashToColorTransformer", dict({{k("sumAusgabe"), Value::float32(0)}, {k("sumEinnahme"), Value::float32(0)}}), black},
        {"KvFloatCashToColorTransformer", Value(), black},
        {"KvFloatCashToColorTransformer", dict({{k("title"), Value::string(k("Porto"))}}), black},
        {"KvFloatCashToColorTransformer", Value::float32(10), black}, // a line that is no dictionary
        {"KvFloatCashToColorTransformer", Value::string(k("sumAusgabe")), black},

        {"OpenItemColorTransformer", Value::boolean(true), orange},
        {"OpenItemColorTransformer", Value::boolean(false), black},
        {"OpenItemColorTransformer", Value(), black},
        {"OpenItemColorTransformer", Value::int32(1), orange},
        {"OpenItemColorTransformer", Value::string(k("YES")), black},
    };
    for (const auto& c : cases) {
        // All cases share the same checks, so the trace adds the transformer and the value to a
        // failure message.
        SCOPED_TRACE(std::string(c.transformer) + " " + debugString(c.value).toStdString());
        const QVariant got = transform(c.transformer, c.value);
        // Reading a colour from a variant of another kind would only give an invalid QColor;
        // stopping here names the real problem.
        ASSERT_TRUE(got.canConvert<QColor>());
        EXPECT_EQ(got.value<QColor>(), c.colour);
    }
}

TEST_F(ListTransformers, Images)
{
    // If the picture couldn't be loaded, both sides of the comparisons could be null images, which
    // are equal, and the attachment cases would pass without showing anything. Hence the check
    // comes first.
    ASSERT_FALSE(image("attachment").isNull());
    const struct {
        const char* transformer;
        // The year and tab transformers ignore this: even an image value naming miniTabTemplate
        // gives miniYearTemplate. KvIsAttachmentTransformer wants a text of more than three
        // characters: "a.pd" has four and gets the clip, "a.p" has three and doesn't. Characters
        // count, not bytes, and the number 123456 isn't treated as a text. The test creates none
        // of the named files.
        Value value;
        const char* image; // nullptr: no image
    } cases[] = {
        {"KvYearImageTransformer", Value(), "miniYearTemplate"},
        {"KvYearImageTransformer", Value::string(k("2015")), "miniYearTemplate"},
        {"KvYearImageTransformer", Value::image(k("miniTabTemplate")), "miniYearTemplate"},
        {"KvTabImageTransformer", Value(), "miniTabTemplate"},
        {"KvTabImageTransformer", Value::int32(3), "miniTabTemplate"},
        {"KvIsAttachmentTransformer", Value::string(k("a.pd")), "attachment"},
        {"KvIsAttachmentTransformer", Value::string(k("/home/anna/Belege/Rechnung 17.pdf")), "attachment"},
        {"KvIsAttachmentTransformer", Value::string(k("äöüß")), "attachment"},
        {"KvIsAttachmentTransformer", Value::string(k("a.p")), nullptr},
        {"KvIsAttachmentTransformer", Value::string(QString()), nullptr},
        {"KvIsAttachmentTransformer", Value(), nullptr},
        {"KvIsAttachmentTransformer", Value::int64(123456), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.transformer) + " " + debugString(c.value).toStdString());
        const QVariant got = transform(c.transformer, c.value);
        if (!c.image) {
            // No image means an invalid QVariant rather than an empty icon.
            EXPECT_FALSE(got.isValid());
            continue;
        }
        EXPECT_EQ(picture(got), image(c.image));
    }
    // Without the program's images there is no image, and no failure.
    EXPECT_FALSE(named("KvYearImageTransformer").transformedValue(Value(), TransformerContext{}).isValid());
}

TEST_F(ListTransformers, Texts)
{
    // The percent cases separate zero from nothing: 0 reads "0 %", but a missing value, a date and
    // NaN give an empty text. Widened to double, 19.6f is about 19.60000038 and must still read
    // "19.6 %", while 1234567.25 keeps both its decimals. For KvItemToPercentTransformer any set
    // flag gives the sign, including the number 2.
    const struct {
        const char* transformer;
        Value value;
        const char* text;
    } cases[] = {
        {"KvItemToPercentTransformer", Value::boolean(true), "\u2030"},
        {"KvItemToPercentTransformer", Value::boolean(false), ""},
        {"KvItemToPercentTransformer", Value(), ""},
        {"KvItemToPercentTransformer", Value::int32(2), "\u2030"},
        {"FloatToPerecentStringTransformer", Value::float32(7.5f), "7.5 %"},
        {"FloatToPerecentStringTransformer", Value::real(7.5), "7.5 %"},
        {"FloatToPerecentStringTransformer", Value::int32(0), "0 %"},
        {"FloatToPerecentStringTransformer", Value::float32(0.0f), "0 %"},
        {"FloatToPerecentStringTransformer", Value::int64(19), "19 %"},
        {"FloatToPerecentStringTransformer", Value::float32(19.6f), "19.6 %"},
        {"FloatToPerecentStringTransformer", Value::real(double(19.6f)), "19.6 %"},
        {"FloatToPerecentStringTransformer", Value::real(0.1), "0.1 %"},
        {"FloatToPerecentStringTransformer", Value::real(double(0.1f)), "0.1 %"},
        {"FloatToPerecentStringTransformer", Value::boolean(true), "1 %"},
        {"FloatToPerecentStringTransformer", Value::real(1234567.25), "1234567.25 %"}, // no grouping
        {"FloatToPerecentStringTransformer", Value::string(k("16")), "16 %"},
        {"FloatToPerecentStringTransformer", Value(), ""},
        {"FloatToPerecentStringTransformer", Value::date(Date{0}), ""},
        {"FloatToPerecentStringTransformer", Value::float32(std::numeric_limits<float>::quiet_NaN()), ""},
        {"KvDateToYearTransformer", Value(), ""},
        {"KvDateToYearTransformer", Value::string(k("10.05.2012")), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.transformer) + " " + debugString(c.value).toStdString());
        const QVariant got = transform(c.transformer, c.value);
        // An invalid QVariant also reads as an empty text here, so the cases expecting "" accept
        // either.
        EXPECT_EQ(got.toString(), k(c.text));
        // The entry editor's percent text is the same operation.
        if (std::string(c.transformer) == "FloatToPerecentStringTransformer") {
            EXPECT_EQ(AddController::percentStringFromNumber(c.value), k(c.text));
            // The static function takes no context, so the text can't depend on settings or
            // images.
            EXPECT_EQ(FloatToPerecentStringTransformer::percentStringFromNumber(c.value), k(c.text));
        }
    }
}

TEST_F(ListTransformers, AgesOnTheManualClock)
{
    // "Now" is 15 June 2024, 10:00 in Berlin, so the expected ages stay the same whenever the test
    // runs.
    ManualScheduler clock(berlin(2024, 6, 15, 10, 0).unixSeconds());
    // Must come before the table, since dateWithDaysBeforeNow(7) is evaluated while the table is
    // being built.
    clock.installAsClock();
    // One label goes with the number 1, the other with larger numbers; the transformer puts the
    // count in front.
    settings.setString(k("locYear"), k("year"));
    settings.setString(k("locYears"), k("years"));
    // Only completed years count: from 14 June 2022 two have passed, from 15 July 2022 only one,
    // although the second lacks just a month. Last week and a date a year ahead both read "1
    // year", so no case shows 0 or a negative number.
    const struct {
        Value date;
        const char* text;
    } cases[] = {
        {Value::date(dateBySubtractingDays(berlin(2022, 6, 15, 10, 0), 1)), "2 years"}, // 2 years and 1 day ago
        {Value::date(berlin(2022, 7, 15, 10, 0)), "1 year"},                           // 1 year and 11 months ago
        {Value::date(dateWithDaysBeforeNow(7)), "1 year"},                             // last week
        {Value::date(berlin(2025, 6, 15, 10, 0)), "1 year"},                           // next year
        {Value(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(debugString(c.date).toStdString());
        EXPECT_EQ(transform("KvDateToYearTransformer", c.date).toString(), k(c.text));
    }
    // The clock moves on: a year and eleven months become two years.
    const Value bought = Value::date(berlin(2022, 7, 15, 10, 0));
    // Thirty-one days after 15 June is 16 July 2024, one day past the second anniversary of the
    // date in bought. The value itself is unchanged, so the new text shows that the age is worked
    // out against the clock on each call.
    clock.advance(31.0 * 86400.0);
    EXPECT_EQ(transform("KvDateToYearTransformer", bought).toString(), k("2 years"));
    // The labels are read on every call.
    settings.setString(k("locYears"), k("Jahre"));
    EXPECT_EQ(transform("KvDateToYearTransformer", bought).toString(), k("2 Jahre"));
}

// ---- The main window's tables ------------------------------------------------------------

namespace {

// Builds a small tree of one client, one year, one tab and three entries, and shows it in a real
// main window through the shared controllers. The tests select nothing: the client's content alone
// must fill the years, tabs and entries tables.
class MainWindowLists : public ::testing::Test {
protected:
    MainWindowLists() : images(Paths::systemRoots().resources)
    {
        controllers = makeSharedControllers(&owner);
        auto client = Record::create(RecordType::Client);
        auto year = Record::create(RecordType::Year);
        year->setValue(k("dateValue"), Value::string(k("2015")));
        auto tab = Record::create(RecordType::Thelist);
        tab->setValue(k("title"), Value::string(k("2. Quartal")));
        year->mutableRecords(k("thelists")).append(tab);
        client->mutableRecords(k("theYears")).append(year);
        // The tab already hangs in the year, but the pointers share one record, so entries set now
        // still arrive in the tables. Row 0 is negative, paid and without a file; row 1 is
        // positive, open and has a path; row 2 is zero, and its path has just three characters,
        // too short for a clip.
        tab->mutableRecords(k("items")) = {entry(-12.5f, false, QString()), entry(80.0f, true, k("/home/anna/Belege/1.pdf")),
                                          entry(0.0f, false, k("x.p"))};
        controllers.clientController->setContent(std::make_shared<RecordList>(RecordList{client}));
        window = std::make_unique<MainWindow>(controllers, &images);
    }

    static RecordPtr entry(float amount, bool open, const QString& file)
    {
        auto e = Record::create(RecordType::Item);
        e->setValue(k("title"), Value::string(k("Porto")));
        e->setValue(k("finalAmount"), Value::float32(amount));
        e->setValue(k("unpaidBool"), Value::boolean(open));
        e->setValue(k("filePath"), Value::string(file));
        return e;
    }

    // Asks the model directly for a role, as the view would when drawing, so nothing has to be
    // shown or painted.
    QVariant cell(const QTableView* table, int row, int column, int role) const
    {
        const QAbstractItemModel* m = table->model();
        return m->data(m->index(row, column), role);
    }
    QImage image(const char* name) const
    {
        return images.image(k(name)).scaled(32, 32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    // Members are destroyed in reverse order: the window first, then the images and controllers it
    // was given, and the owner last. Moving the window further up would leave it with pointers to
    // destroyed objects.
    QObject owner;
    SharedControllers controllers;
    ImageLibrary images;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(MainWindowLists, EntriesShowAmountColoursOpenItemsAndAttachments)
{
    const QTableView* items = window->itemsTable();
    // Stops the test if rows are missing, since the later checks address rows 0 to 2 by number.
    ASSERT_EQ(items->model()->rowCount(), 3);
    // Column positions in the entries table; the loop below also uses amount as its end, so it
    // covers the columns to the left of it.
    const int amount = 6, description = 1;
    // Amounts: the transformer's red below zero, its green from zero on.
    EXPECT_EQ(cell(items, 0, amount, Qt::ForegroundRole).value<QColor>(), listcolors::red());
    EXPECT_EQ(cell(items, 1, amount, Qt::ForegroundRole).value<QColor>(), listcolors::green());
    EXPECT_EQ(cell(items, 2, amount, Qt::ForegroundRole).value<QColor>(), listcolors::green());
    // The expected text uses the default locale too, so the check holds whether the decimals
    // follow a comma or a point.
    EXPECT_EQ(cell(items, 0, amount, Qt::DisplayRole).toString(), QLocale().toString(-12.5, 'f', 2));
    // The open entry's texts in orange, the others black; its amount keeps its colour.
    for (int column = 0; column < amount; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(cell(items, 1, column, Qt::ForegroundRole).value<QColor>(), listcolors::orange());
        EXPECT_EQ(cell(items, 0, column, Qt::ForegroundRole).value<QColor>(), listcolors::black());
    }
    // A paper clip beside the description of the entry with an attached file only.
    EXPECT_EQ(picture(cell(items, 1, description, Qt::DecorationRole)), image("attachment"));
    EXPECT_FALSE(cell(items, 0, description, Qt::DecorationRole).isValid());
    // This entry does have a path, "x.p", so the check is on the length rule and not just on an
    // empty field.
    EXPECT_FALSE(cell(items, 2, description, Qt::DecorationRole).isValid());
    EXPECT_EQ(cell(items, 1, description, Qt::DisplayRole).toString(), k("Porto"));
    // The date keeps the entry's own image.
    EXPECT_EQ(picture(cell(items, 0, 0, Qt::DecorationRole)), image("miniItemGrey"));
}

TEST_F(MainWindowLists, YearsAndTabsShowTheirIcons)
{
    ASSERT_EQ(window->yearsTable()->model()->rowCount(), 1);
    ASSERT_EQ(window->listsTable()->model()->rowCount(), 1);
    EXPECT_EQ(picture(cell(window->yearsTable(), 0, 0, Qt::DecorationRole)), image("miniYearTemplate"));
    EXPECT_EQ(picture(cell(window->listsTable(), 0, 0, Qt::DecorationRole)), image("miniTabTemplate"));
    // The icon comes in addition to the text: the same cell still gives its label.
    EXPECT_EQ(cell(window->yearsTable(), 0, 0, Qt::DisplayRole).toString(), k("2015"));
    EXPECT_EQ(cell(window->listsTable(), 0, 0, Qt::DisplayRole).toString(), k("2. Quartal"));
}

// Pictures of the main window's lists in both languages, for looking at (SELVANO_SCREENSHOTS).
TEST_F(MainWindowLists, Screenshots)
{
    const QString folder = qEnvironmentVariable("SELVANO_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "SELVANO_SCREENSHOTS not set";
    QDir().mkpath(folder);
    for (const auto language : {Localizer::Language::German, Localizer::Language::English}) {
        const bool german = language == Localizer::Language::German;
        // Keeps the current default locale, which is process-wide; without restoring it at the end
        // of the loop, later tests would format numbers in the last language used.
        const QLocale before;
        QLocale::setDefault(QLocale(german ? QStringLiteral("de_DE") : QStringLiteral("en_US")));
        // Declared before the window that takes its address, so it is destroyed after it.
        Localizer texts(language);
        MainWindow shown(controllers, &images, &texts);
        controllers.itemsController->setSelectionIndex(2); // the red of the first row shows
        shown.resize(1000, 360);
        shown.show();
        // Lets the pending layout and paint events run before the window is grabbed.
        QApplication::processEvents();
        shown.grab().save(folder + (german ? QStringLiteral("/lists_de.png") : QStringLiteral("/lists_en.png")));
        QLocale::setDefault(before);
    }
}
