// Key tables of the eleven record classes: every key in creation order with the
// kind and value of its default, and the lists each class owns, in archive order.
#include "model/record.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace selvano {

namespace {

using K = KeyInfo::Kind;

// The short initializer leaves `repeats` out, so a key starts unmarked until markRepeating() picks
// it. Names are read as Latin-1, while the default comes in as a QString, which is how the
// client's currency can default to a character outside Latin-1 (0x20AC).
KeyInfo text(const char* key, const QString& def = {}) { return {QString::fromLatin1(key), K::Text, def, 0}; }
KeyInfo flt(const char* key) { return {QString::fromLatin1(key), K::Float, {}, 0}; }
// The default travels as a qint64 but defaultOf() narrows it to qint32, so it has to fit in 32
// bits.
KeyInfo integer(const char* key, qint64 def = 0) { return {QString::fromLatin1(key), K::Int, {}, def}; }
KeyInfo int64(const char* key) { return {QString::fromLatin1(key), K::Int64, {}, 0}; }
KeyInfo flag(const char* key) { return {QString::fromLatin1(key), K::Flag, {}, 0}; }
KeyInfo date(const char* key) { return {QString::fromLatin1(key), K::Date, {}, 0}; }
// The image name shares the `text` field with text defaults; only the kind tells defaultOf() to
// wrap it as an image value.
KeyInfo image(const char* key, const char* name) { return {QString::fromLatin1(key), K::Image, QString::fromLatin1(name), 0}; }

void add(std::vector<KeyInfo>& keys, std::initializer_list<KeyInfo> more) { keys.insert(keys.end(), more); }
// Both bounds are included: prefix "misc" with 1 and 9 appends misc1 to misc9, nine keys in rising
// order. With `from` above `to` nothing is added.
void addTexts(std::vector<KeyInfo>& keys, const char* prefix, int from, int to)
{
    for (int i = from; i <= to; ++i)
        keys.push_back({QString::fromLatin1(prefix) + QString::number(i), K::Text, {}, 0});
}
void addFloats(std::vector<KeyInfo>& keys, const char* prefix, int from, int to)
{
    for (int i = from; i <= to; ++i)
        keys.push_back({QString::fromLatin1(prefix) + QString::number(i), K::Float, {}, 0});
}
// The figure keys a year, a tab and a cash book carry.
void addFigures(std::vector<KeyInfo>& keys)
{
    // The nine keys land wherever the caller's table has got to, so the point of the call decides
    // their places in the layout.
    for (const char* k : {"payment", "additionalPayment", "rePayment", "balance", "taxFeeGet", "taxFeePay", "income", "expense", "atSum"})
        keys.push_back(flt(k));
}

// The keys whose values repeat over the records of the class.
void markRepeating(std::vector<KeyInfo>& keys, std::initializer_list<const char*> names)
{
    // Has to run after the named keys were added, since it searches the table as it stands.
    for (const char* name : names) {
        const auto it = std::find_if(keys.begin(), keys.end(), [&](const KeyInfo& k) { return k.key == QLatin1String(name); });
        // A misspelt name stops a debug build here. With assertions compiled out it is skipped,
        // and the table stays usable with that key unmarked.
        Q_ASSERT_X(it != keys.end(), "markRepeating", name);
        if (it != keys.end())
            it->repeats = true;
    }
}

// One `shared` value goes to all the names; a class that mixes both kinds appends the odd list
// itself, as makeYear() does.
std::vector<ListInfo> lists(std::initializer_list<const char*> names, bool shared)
{
    std::vector<ListInfo> out;
    for (const char* n : names)
        out.push_back({QString::fromLatin1(n), shared});
    return out;
}

RecordClass makeClient()
{
    // The two empty braces are the keys and lists filled in below. The layout stays null and the
    // defaults empty until Registry derives them from the finished key table, so a class straight
    // from a make function is not ready for records.
    RecordClass c{RecordType::Client, QStringLiteral("Client"), {}, {}, QStringLiteral("client"), nullptr, {}};
    add(c.keys, {image("image", "client"), text("company", QStringLiteral("New Company")), text("taxNumber"), text("elsterNumber"),
                 text("currency", QString(QChar(0x20AC))), integer("taxationKind", 1), text("datevConsultantNumber"),
                 text("datevClientNumber")});
    addTexts(c.keys, "misc", 1, 9);
    // The order also fixes what listIndex() returns, and a record stores its lists by that index.
    c.lists = lists({"theYears", "groups", "accounts", "items", "cashbooks", "allowances", "inventorys", "arrayOne", "arrayTwo", "arrayThree"}, true);
    return c;
}

RecordClass makeYear()
{
    RecordClass c{RecordType::Year, QStringLiteral("Year"), {}, {}, QStringLiteral("miniYearTemplate"), nullptr, {}};
    add(c.keys, {text("check", QStringLiteral("2014")), text("dateValue"), text("comment"), image("image", "miniYearTemplate"),
                 date("date"), flag("taxBool")});
    addFigures(c.keys);
    addTexts(c.keys, "misc", 1, 9);
    // These take the indexes 0 to 2, and `array`, appended after them because it alone is shared,
    // takes 3.
    c.lists = lists({"thelists", "files", "items"}, false);
    c.lists.push_back({QStringLiteral("array"), true});
    return c;
}

RecordClass makeThelist()
{
    RecordClass c{RecordType::Thelist, QStringLiteral("Thelist"), {}, {}, QStringLiteral("miniList"), nullptr, {}};
    add(c.keys, {text("title"), text("comment"), date("date"), image("image", "miniList"), flag("taxBool")});
    addFigures(c.keys);
    // Follows the figures on purpose of order: five keys take places 0 to 4, the figures 5 to 13,
    // this one 14 and misc1 to misc9 the places 15 to 23.
    add(c.keys, {text("voranmeldungComment")});
    addTexts(c.keys, "misc", 1, 9);
    c.lists = lists({"items", "files"}, false);
    return c;
}

RecordClass makeItem()
{
    // `lists` stays empty for an entry, so listIndex() answers -1 for every name and a form read
    // for this class treats each key as a value.
    RecordClass c{RecordType::Item, QStringLiteral("Item"), {}, {}, QStringLiteral("miniItemGrey"), nullptr, {}};
    add(c.keys, {image("image", "miniItemGrey"), integer("kind"), text("UUID"), text("parentUUID"), text("parentTab"),
                 text("parentYear"), text("kindTitle"), text("group"), text("account"), text("accountNumber"),
                 text("account2"), text("account3"), date("date"), text("title"), text("number"), text("amount"),
                 flag("taxBool"), integer("taxTag"), flt("taxPerecent"), flt("taxFee"), flt("taxFeeGet"), flt("taxFeePay"),
                 flt("incomeWith"), flt("expenseWithout"), flt("incomeWithout"), flt("expenseWith"), flt("finalAmount"),
                 flt("finalAmountWith"), flt("finalAmountWithout"), flt("atSum"), flag("unpaidBool"), flt("openWith"),
                 flt("openWithout"), text("comment"), flag("fileBool"), text("fileTitle"), text("filePath"), text("fileNote"),
                 flag("customDatevData"), text("customDatevAccount"), text("customDatevKey")});
    addTexts(c.keys, "misc", 1, 9);
    add(c.keys, {text("templateTitle"), flag("bool1"), flag("bool2"), flag("bool3")});
    addFloats(c.keys, "float", 1, 3);
    addTexts(c.keys, "string", 1, 3);
    add(c.keys, {date("additionalDate1"), date("additionalDate2"), date("additionalDate3")});
    // Sets a flag on keys already in the table and moves none of them. Keys that tend to differ
    // from entry to entry, such as `UUID`, `title` or `amount`, are left unmarked.
    markRepeating(c.keys, {"image", "kind", "parentUUID", "parentTab", "parentYear", "kindTitle", "group", "account",
                           "accountNumber", "account2", "account3", "taxBool", "taxTag", "taxPerecent", "unpaidBool",
                           "fileBool", "customDatevData", "customDatevAccount", "customDatevKey", "misc7", "misc8", "misc9",
                           "templateTitle", "bool1", "bool2", "bool3"});
    return c;
}

RecordClass makeAccount()
{
    // `image` is a plain text key in this class, with an empty default, which is why the default
    // image is left empty too.
    RecordClass c{RecordType::Account, QStringLiteral("Account"), {}, {}, {}, nullptr, {}};
    add(c.keys, {text("number", QStringLiteral("Number")), text("title", QStringLiteral("Account Title")), date("date"), text("image")});
    addTexts(c.keys, "misc", 1, 5);
    return c;
}

RecordClass makeGroup()
{
    RecordClass c{RecordType::Group, QStringLiteral("Group"), {}, {}, {}, nullptr, {}};
    add(c.keys, {text("title"), date("date"), text("image")});
    addTexts(c.keys, "misc", 1, 5);
    return c;
}

RecordClass makeFile()
{
    RecordClass c{RecordType::File, QStringLiteral("File"), {}, {}, {}, nullptr, {}};
    add(c.keys, {flag("fileBool"), text("fileTitle"), text("filePath"), text("fileNote")});
    addTexts(c.keys, "misc", 1, 5);
    return c;
}

RecordClass makeCashbook()
{
    RecordClass c{RecordType::Cashbook, QStringLiteral("Cashbook"), {}, {}, QStringLiteral("miniTabTemplate"), nullptr, {}};
    add(c.keys, {text("title"), flt("kassenbestand"), date("date"), image("image", "miniTabTemplate"), flag("taxBool")});
    addFigures(c.keys);
    add(c.keys, {text("voranmeldungComment")});
    addTexts(c.keys, "misc", 1, 9);
    c.lists = lists({"items", "files"}, false);
    return c;
}

RecordClass makeCashBookItem()
{
    RecordClass c{RecordType::CashBookItem, QStringLiteral("CashBookItem"), {}, {}, QStringLiteral("miniItemGrey"), nullptr, {}};
    // `kassenbestand` is a key of each entry here as well as of the cash book; the two are
    // separate values in separate tables.
    add(c.keys, {image("image", "miniItemGrey"), flt("sumEinnahme"), flt("sumAusgabe"), flt("taxRate"), flt("taxAmount"),
                 flt("kassenbestand"), flt("nummer"), text("vorfall"), text("konto"), text("beleg"), date("date"), text("UUID"),
                 text("parentUUID")});
    addTexts(c.keys, "misc", 1, 9);
    add(c.keys, {text("templateTitle")});
    markRepeating(c.keys, {"image", "taxRate", "konto", "parentUUID", "templateTitle"});
    return c;
}

RecordClass makeAllowance()
{
    RecordClass c{RecordType::Allowance, QStringLiteral("Allowance"), {}, {}, {}, nullptr, {}};
    add(c.keys, {flt("sumEinnahme"), flt("sumAusgabe"), flt("taxRate"), flt("taxAmount"), flt("nummer"), text("vorfall"),
                 text("titel"), text("konto"), text("beleg"), text("comment"), date("dateCreated"), date("endDate"),
                 flt("sumComplete"), flt("sumPerYear"), text("creationYear"), text("dueYear"), text("duePeriod"), text("UUID"),
                 text("parentUUID")});
    addTexts(c.keys, "misc", 1, 9);
    add(c.keys, {text("templateTitle")});
    addFloats(c.keys, "float", 1, 5);
    // The one 64-bit integer key in these tables; its default is 0.
    add(c.keys, {int64("dauerTag")});
    markRepeating(c.keys, {"taxRate", "konto", "creationYear", "dueYear", "duePeriod", "parentUUID", "templateTitle"});
    return c;
}

RecordClass makeInventoryItem()
{
    RecordClass c{RecordType::InventoryItem, QStringLiteral("InventoryItem"), {}, {}, {}, nullptr, {}};
    add(c.keys, {flt("netto"), flt("brutto"), text("title"), text("comment"), text("category"), date("date"), text("UUID"),
                 text("parentUUID")});
    addTexts(c.keys, "misc", 1, 9);
    markRepeating(c.keys, {"category", "parentUUID"});
    return c;
}

// What a new record holds under a key (a date key: the moment it is made, filled in by create()).
Value defaultOf(const KeyInfo& keySpec)
{
    // There is no default label, so a compiler that checks switches over enums can point here when
    // a kind is added.
    switch (keySpec.kind) {
    case K::Text: return Value::string(keySpec.text);
    case K::Float: return Value::float32(0.0f);
    case K::Int: return Value::int32(qint32(keySpec.number));
    case K::Int64: return Value::int64(keySpec.number);
    case K::Flag: return Value::boolean(false);
    // The null value holds the key's place, keeping `defaults` in step with `keys` index by index.
    case K::Date: return Value();
    case K::Image: return Value::image(keySpec.text);
    }
    // Reached only when `kind` holds something outside the enum; the result is then a null value.
    return {};
}

// Owns the finished classes and their layouts. The entries of `pointers` point into `classes`, so
// that vector must not grow, shrink or be reordered once the loop has run. Each layout is
// allocated on its own, so its address holds while the `layouts` vector grows.
struct Registry {
    std::vector<RecordClass> classes;
    std::vector<const RecordClass*> pointers;
    std::vector<std::unique_ptr<DictLayout>> layouts;
    Registry()
    {
        // The order must match RecordType, because RecordClass::of() uses the enum's number as the
        // index: Item is 3 and makeItem() comes fourth. A class added or moved in one place only
        // would hand out the wrong tables.
        classes = {makeClient(), makeYear(), makeThelist(), makeItem(), makeAccount(), makeGroup(),
                   makeFile(), makeCashbook(), makeCashBookItem(), makeAllowance(), makeInventoryItem()};
        for (auto& c : classes) {
            QStringList keys;
            std::vector<qsizetype> repeating;
            for (const KeyInfo& k : c.keys) {
                // Taken before the key is appended, `keys.size()` is the place of this very key.
                // For Item the marked keys `image`, `kind` and `parentUUID` give 0, 1 and 3, as
                // `UUID` at 2 is unmarked.
                if (k.repeats)
                    repeating.push_back(keys.size());
                keys << k.key;
                // Every record of the class shares these; dates are made with the record.
                c.defaults.push_back(defaultOf(k));
            }
            // Needs the complete table, so it follows the inner loop; the names, defaults and
            // repeating places all count from the same start.
            layouts.push_back(std::make_unique<DictLayout>(keys, c.defaults, repeating));
            // Gives the layout the same counter that recordChangeCount() reads.
            layouts.back()->setChangeCounter(&recordChangeCounter());
            c.layout = layouts.back().get();
            pointers.push_back(&c);
        }
    }
};

// The tables are built on the first call, which C++ makes happen once even when threads race for
// it, and are read only afterwards. Nothing the constructor calls may come back here, since
// re-entering a static's initialization is undefined.
const Registry& registry()
{
    static const Registry r;
    return r;
}

} // namespace

// There is no range check: `type` must be one of the enumerators, as a number cast from elsewhere
// would index past the vector.
const RecordClass& RecordClass::of(RecordType type)
{
    return registry().classes[size_t(type)];
}

// Matches the exact spelling, case included. An unknown name gives null, which the caller has to
// test; buildRecord() turns it into an error.
const RecordClass* RecordClass::named(const QString& className)
{
    // Eleven short names: comparing them is quicker than hashing the one asked for.
    for (const RecordClass& c : registry().classes)
        if (c.name == className)
            return &c;
    return nullptr;
}

// The pointers come in RecordType order and stay valid as long as the registry, a static object,
// lives.
const std::vector<const RecordClass*>& RecordClass::all()
{
    return registry().pointers;
}

// Gives the place of the list in archive order, or -1 for a name that is no list of the class. The
// form code uses the sign to tell structure from values: `items` of a Year gives 2, `comment`
// gives -1.
int RecordClass::listIndex(const QString& name) const
{
    for (size_t i = 0; i < lists.size(); ++i)
        if (lists[i].name == name)
            return int(i);
    return -1;
}

} // namespace selvano
