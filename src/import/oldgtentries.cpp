/*
 * Builds entries from a parsed property list, all or nothing. oldGTEntries checks the choices,
 * then the root, then takes the invoices in file order, testing each one before its entry is made.
 * The first failure sets the refusal and returns with an empty entry list, because the finished
 * list is moved into the outcome only after the loop. Nothing here shows a message or adds to a
 * tab; the caller does both from the outcome, and has to look at the refusal first.
 */
#include "import/oldgtentries.h"

#include "import/importshared.h"
#include "model/recordviews.h"
#include "platform/localization.h"
#include "platform/settings.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace selvano {

const QString OldGTChoices::kKindKey = QStringLiteral("selectedImportKindTag");
const QString OldGTChoices::kDateKey = QStringLiteral("selectedImportDateTag");
const QString OldGTChoices::kVatKey = QStringLiteral("importTaxBool");
const QString OldGTChoices::kTaxTagKey = QStringLiteral("selectedTagImportTax");

// Stored numbers are taken as they are. A kind other than 1 or 2 is caught later by
// checkOldGTChoices, while an unexpected date tag counts as paid date and an unexpected tax tag as
// rate 0.
OldGTChoices OldGTChoices::fromSettings(const SettingsStore& settings)
{
    OldGTChoices c;
    c.kind = int(settings.integerValue(kKindKey));
    c.dateTag = int(settings.integerValue(kDateKey));
    c.withVat = settings.integerValue(kVatKey) != 0;
    c.taxTag = int(settings.integerValue(kTaxTagKey));
    return c;
}

namespace {

const QString kFileError = QStringLiteral("The selected file is either empty, not formatted correctly, or corrupted.");
// Amounts at or beyond this are no invoice total anyone types.
constexpr double kLargestGross = 1e9;

// The range 0x0A to 0x0D takes in LF, VT, FF and CR. Each code point is judged alone, so a CR LF
// pair in an address becomes two blanks.
bool isLineBreak(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The English text is also the lookup key, so without a localizer the key itself is the message.
// The pointer is borrowed and has to outlive the object.
class Messages {
public:
    explicit Messages(const Localizer* localizer) : m_loc(localizer) {}
    QString text(const QString& key) const { return m_loc ? m_loc->text(key) : key; }
    QString text(const char* key) const { return text(QString::fromUtf8(key)); }
    // The invoice by its name, or by its place in the file when it has none.
    QString invoice(qsizetype index, const QString& name) const
    {
        if (!name.isEmpty())
            return QStringLiteral("“%1”").arg(name);
        // The index counts from 0 and the message from 1: the third invoice without a name is "no.
        // 3".
        return text("no. %1").arg(index + 1);
    }

private:
    const Localizer* m_loc;
};

OldGTRefusal fileRefusal(const QString& message)
{
    return OldGTRefusal{false, message};
}

// Only stored numbers pass. An amount written as text, such as "12.50", is not converted and leads
// to the refusal for a wrong kind.
bool isAmount(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Float: case Value::Kind::Double: case Value::Kind::Int32: case Value::Kind::Int64:
        return true;
    default:
        return false;
    }
}

// The optional text under `key`: absent gives an empty text, another kind of value no text.
std::optional<QString> optionalText(const Dict& invoice, const QString& key)
{
    // Callers have to keep the two results apart: an empty text is accepted and the import goes
    // on, no text at all ends it.
    const Value& v = invoice.value(key);
    if (v.isNull())
        return QString();
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

} // namespace

// Line breaks are replaced before counting, so each counts as one blank. "Rechnung " takes 9
// characters: an address of 32 plain letters gives 41 and stays whole, one of 33 gives 42 and is
// cut to 40, which leaves 31 letters of the address.
QString oldGTEntryTitle(const QString& address)
{
    if (address.isEmpty())
        return QStringLiteral("Rechnung");
    QString title = QStringLiteral("Rechnung ");
    title.reserve(title.size() + address.size());
    // Walking UCS-4 hands over whole code points, so a character outside the basic plane is
    // appended as its complete surrogate pair.
    for (char32_t c : address.toUcs4())
        title += isLineBreak(c) ? QStringLiteral(" ") : QString::fromUcs4(&c, 1);
    // Characters as a reader counts them: a letter with its accents, a pair of
    // surrogates and an emoji sequence are one each and are never cut apart.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    // The boundary position after the 40th character is noted in passing, in UTF-16 units as
    // truncate needs it. It is still -1 for shorter titles, but the cut is made only above 41
    // characters, when it has been set.
    qsizetype characters = 0;
    qsizetype cutAt = -1;
    while (finder.toNextBoundary() >= 0) {
        ++characters;
        if (characters == 40)
            cutAt = finder.position();
    }
    if (characters > 41)
        title.truncate(cutAt);
    return title;
}

// The kind is tested first, so its message wins when both choices are wrong. The sheet calls this
// before it closes, and oldGTEntries calls it again so that it holds the rule for every caller.
std::optional<OldGTRefusal> checkOldGTChoices(const OldGTChoices& choices, const OldGTContext& context)
{
    const Messages m(context.localizer);
    if (choices.kind != 1 && choices.kind != 2)
        return OldGTRefusal{true, m.text("Please choose whether the invoices are imported as expenses or as income.")};
    // Without a chart (or without a chosen account) the entries come without account.
    if (!choices.accountTitle.isEmpty() && context.accounts && context.accounts->content()
        && !context.accounts->content()->isEmpty() && !accountByTitle(*context.accounts, choices.accountTitle))
        return OldGTRefusal{true, m.text("The chart of accounts has no account titled “%1”. Nothing was imported.")
                                      .arg(choices.accountTitle)};
    return std::nullopt;
}

OldGTOutcome oldGTEntries(const Result<Value>& root, const OldGTChoices& choices, const OldGTContext& context)
{
    const Messages m(context.localizer);
    OldGTOutcome out;
    if (auto refused = checkOldGTChoices(choices, context)) {
        out.refusal = refused;
        return out;
    }
    // The order matters: the result may be dereferenced only once ok() holds. An empty list is
    // refused like an unreadable file instead of passing as an import of nothing.
    if (!root.ok() || !root->isArray() || root->toArray().isEmpty()) {
        out.refusal = fileRefusal(m.text(kFileError));
        return out;
    }

    const RecordPtr account = choices.accountTitle.isEmpty() || !context.accounts
                                  ? nullptr
                                  : accountByTitle(*context.accounts, choices.accountTitle);
    // Tags 1 to 3 index the rates from 0, so tag 2 takes rates[1]. Other tags calculate with rate
    // 0, yet the tag itself is still stored on the entry below.
    const float rate = choices.taxTag >= 1 && choices.taxTag <= 3 ? context.rates[size_t(choices.taxTag - 1)] : 0.0f;
    const QString dateKey = choices.dateTag == 0   ? QStringLiteral("dateDue")
                            : choices.dateTag == 1 ? QStringLiteral("dateSent")
                                                   : QStringLiteral("datePaid");
    // Chosen by the same tests as dateKey above; the two have to change together or the message
    // names the wrong date.
    const char* missingDate = choices.dateTag == 0   ? "The invoice %1 has no due date. Nothing was imported."
                              : choices.dateTag == 1 ? "The invoice %1 has no sent date. Nothing was imported."
                                                     : "The invoice %1 has no paid date. Nothing was imported.";

    const Array& invoices = root->toArray();
    RecordList entries;
    entries.reserve(invoices.size());
    for (qsizetype i = 0; i < invoices.size(); ++i) {
        if (!invoices[i].isDict()) {
            out.refusal = fileRefusal(m.text(kFileError));
            return out;
        }
        const Dict& invoice = invoices[i].toDict();
        const std::optional<QString> name = optionalText(invoice, QStringLiteral("name"));
        // Made before the name is checked, so that a name of the wrong kind can still be reported,
        // then by the invoice's place in the file.
        const QString label = m.invoice(i, name.value_or(QString()));
        // Sets the refusal in the outer outcome and returns a copy of it, so a failed check can
        // leave the function in one statement.
        auto wrongKind = [&](const char* key) {
            out.refusal = fileRefusal(m.text("The invoice %1 holds a value of the wrong kind under “%2”. Nothing was imported.")
                                          .arg(label, QString::fromUtf8(key)));
            return out;
        };
        if (!name)
            return wrongKind("name");
        const std::optional<QString> pdfPath = optionalText(invoice, QStringLiteral("PDFPath"));
        if (!pdfPath)
            return wrongKind("PDFPath");

        // Absence is tested before the kind, because a missing amount has its own message.
        const Value& gross = invoice.value(QStringLiteral("gross"));
        if (gross.isNull()) {
            out.refusal = fileRefusal(m.text("The invoice %1 has no gross amount. Nothing was imported.").arg(label));
            return out;
        }
        if (!isAmount(gross))
            return wrongKind("gross");
        // The finite test is needed besides the limit, since a comparison with NaN is false and
        // would let it through. The limit counts for both signs and is itself excluded: -500
        // passes, 1e9 and -1e9 do not.
        if (!std::isfinite(gross.toDouble()) || std::abs(gross.toDouble()) >= kLargestGross) {
            out.refusal = fileRefusal(m.text("The gross amount of the invoice %1 is not a usable amount. Nothing was imported.").arg(label));
            return out;
        }

        const Value& date = invoice.value(dateKey);
        if (date.isNull()) {
            out.refusal = fileRefusal(m.text(missingDate).arg(label));
            return out;
        }
        // The temporary byte array lives until the end of the return statement, and wrongKind has
        // copied the key into the message by then.
        if (date.kind() != Value::Kind::Date)
            return wrongKind(dateKey.toUtf8().constData());

        // Stays empty when the invoice has no recipient or the recipient no address;
        // oldGTEntryTitle then gives the bare title.
        QString address;
        const Value& recipient = invoice.value(QStringLiteral("recipient"));
        if (!recipient.isNull()) {
            if (!recipient.isDict())
                return wrongKind("recipient");
            const std::optional<QString> formatted = optionalText(recipient.toDict(), QStringLiteral("formattedAddress"));
            if (!formatted)
                return wrongKind("formattedAddress");
            address = *formatted;
        }

        // The caller's factory supplies the defaults; without one a bare Item record is used. The
        // entry is in no tab yet, so a refusal at a later invoice simply drops it.
        RecordPtr entry = context.newEntry ? context.newEntry() : Record::create(RecordType::Item);
        Record& e = *entry;
        ItemEdit item(e);
        // The amount as the file gives it.
        e.setValue(ItemKeys::enteredAmount(), gross);
        item.setKind(choices.kind);
        if (account)
            applyAccount(e, *account);
        item.setGroup(choices.categoryTitle);
        item.setHasVat(choices.withVat);
        item.setTaxTag(choices.taxTag);
        if (!pdfPath->isEmpty()) {
            item.setFilePath(*pdfPath);
            item.setFileTitle(QStringLiteral("GT Rechnung"));
            item.setHasFile(true);
        }
        item.setNumber(*name);
        item.setTitle(oldGTEntryTitle(address));
        item.setDate(date);
        applyImportedAmounts(e, choices.kind, choices.withVat, rate, gross.toFloat());
        entries.append(std::move(entry));
    }
    out.entries = std::move(entries);
    return out;
}

} // namespace selvano
