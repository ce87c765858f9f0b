#include "platform/reasontexts.h"

#include "platform/localization.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace selvano {

namespace {

// The forms of the reasons the program makes. %1 to %3 are names or numbers that
// stay as they are, but for one placeholder that holds a reason of its own
// (looked up in turn), marked by its place: `nestedArgument`. A form whose
// English text ends another form's way comes before it.
struct Form {
    const char* key;
    int nestedArgument; // 0: none
};

const Form kForms[] = {
    {"Cannot write \"%1\": %2", 2},
    {"Cannot write \"%1\"", 0},
    {"Cannot read \"%1\": %2", 2},
    {"\"%1\" is too large.", 0},
    {"\"%1\" was changed by another program while it was read.", 0},
    {"\"%1\": %2", 2},
    {"Not a readable archive: %1", 1},
    {"Broken property list: %1", 1},
    {"object %1: %2", 2},
    // The zip library's reasons that carry the system's (platform/zipwriter.h).
    {"Write error: %1", 1},
    {"Read error: %1", 1},
    {"Seek error: %1", 1},
    {"Tell error: %1", 1},
    {"Failure to create temporary file: %1", 1},
    {"Renaming temporary file failed: %1", 1},
    {"Closing zip archive failed: %1", 1},
    {"Can't open file: %1", 1},
    // The zip backups (model/zipbackup.h).
    {"The backup folder \"%1\" does not exist.", 0},
    {"The folder \"%1\" does not exist.", 0},
    // The XML property-list reader (platform/xmlplistreader.h).
    {"The property list cannot be read: %1 (line %2).", 1},
    {"The property list cannot be read: %1.", 1},
    {"unknown entity \"%1\"", 0},
    {"an element inside <%1>", 0},
    {"it is nested more than %1 levels deep", 0},
    {"unknown element <%1>", 0},
    {"text inside <%1>", 0},
    // The settings file (platform/settings.h).
    {"The settings file \"%1\" could not be read (%2). The unreadable file is kept as \"%3\".", 2},
    {"the file is larger than %1 MB", 0},
    {"The settings were not saved: the unreadable settings file \"%1\" could not be renamed to \"%2\", and it is "
     "not overwritten.",
     0},
    {"The settings were not saved: the folder \"%1\" cannot be created.", 0},
    {"The settings were not saved, because the settings file could not be read back (%1). The settings file keeps "
     "its earlier content.",
     1},
    {"The settings were not saved. %1", 1},
};

// Reasons without a variable part.
const char* const kPhrases[] = {
    "not a binary property list",
    "bad trailer",
    "bad object count",
    "offset table out of range",
    "reference out of range",
    "object offset out of range",
    "object runs past its end",
    "bad length",
    "unknown object",
    "bad integer",
    "bad real",
    "bad date",
    "bad uid",
    "the file is not a binary property list",
    "the file is not a keyed archive",
    "the archive holds no objects",
    "the archive has no top object",
    "too many objects",
    "dictionary key is not a text",
    "broken object",
    // The XML property-list reader.
    "The property list is empty.",
    "it is not an XML property list",
    "it holds a NUL character",
    "the property list holds no value",
    "it declares entities",
    "text outside a value",
    "unexpected content",
    "a value outside <plist>",
    "more than one value in <plist>",
    "a value without a key",
    "the root element is not <plist>",
    "a key outside a dictionary",
    "a key without a value",
    "an integer is not a number",
    "an integer is out of range",
    "a real is not a number",
    "a real is out of range",
    "a date is not of the form YYYY-MM-DDTHH:MM:SSZ",
    "a date names a day or time the calendar lacks",
    "a date lies outside the years 1000 to 9999",
    "data is not Base64",
    "an attribute name is not an XML name",
    "the document type declaration is not well-formed",
    "a document type declaration outside the prolog",
    // The settings file.
    "it holds no dictionary of settings",
};

struct CompiledForm {
    QString key;
    QRegularExpression pattern;
    int nestedArgument;
};

const std::vector<CompiledForm>& compiledForms()
{
    static const std::vector<CompiledForm> forms = [] {
        std::vector<CompiledForm> result;
        for (const Form& f : kForms) {
            const QString key = QString::fromUtf8(f.key);
            QString pattern = QRegularExpression::escape(key);
            // The escaped placeholders become groups: names take the shortest
            // match, so that "%1: %2" splits at the first ": " after the name's quote.
            pattern.replace(QStringLiteral("\\%1"), QStringLiteral("(.*?)"));
            pattern.replace(QStringLiteral("%1"), QStringLiteral("(.*?)"));
            pattern.replace(QStringLiteral("\\%2"), QStringLiteral("(.*)"));
            pattern.replace(QStringLiteral("%2"), QStringLiteral("(.*)"));
            pattern.replace(QStringLiteral("\\%3"), QStringLiteral("(.*?)"));
            pattern.replace(QStringLiteral("%3"), QStringLiteral("(.*?)"));
            if (f.nestedArgument == 1)
                pattern.replace(QStringLiteral("(.*?)"), QStringLiteral("(.*)"));
            result.push_back({key, QRegularExpression(QStringLiteral("\\A") + pattern + QStringLiteral("\\z"),
                                                      QRegularExpression::DotMatchesEverythingOption),
                              f.nestedArgument});
        }
        return result;
    }();
    return forms;
}

QString lookUp(const Localizer* localizer, const QString& key)
{
    return localizer ? localizer->text(key) : key;
}

// A reason set inside a sentence of another: where the sentence goes on with its own
// closing bracket or full stop right after it, the reason's full stop goes ("... (line
// 3)." rather than "... (line 3).).").
QString nestedReason(const QString& reason, const QString& sentence, int placeholder)
{
    const qsizetype at = sentence.indexOf(QLatin1Char('%') + QString::number(placeholder));
    if (at < 0 || !reason.endsWith(QLatin1Char('.')) || reason.endsWith(QLatin1String("...")))
        return reason;
    const qsizetype after = at + 2;
    if (after < sentence.size() && (sentence[after] == QLatin1Char(')') || sentence[after] == QLatin1Char('.')))
        return reason.chopped(1);
    return reason;
}

QString localized(const Localizer* localizer, const QString& reason, int depth)
{
    if (reason.isEmpty() || depth > 16)
        return reason;
    for (const char* phrase : kPhrases) {
        if (reason == QLatin1String(phrase))
            return lookUp(localizer, reason);
    }
    for (const CompiledForm& form : compiledForms()) {
        const QRegularExpressionMatch match = form.pattern.match(reason);
        if (!match.hasMatch())
            continue;
        const QString text = lookUp(localizer, form.key);
        QStringList arguments;
        for (int i = 1; i <= match.lastCapturedIndex(); ++i) {
            const QString argument = match.captured(i);
            arguments << (i == form.nestedArgument ? nestedReason(localized(localizer, argument, depth + 1), text, i)
                                                   : argument);
        }
        // One pass, so that a name holding "%2" stays as it is.
        switch (arguments.size()) {
        case 1: return text.arg(arguments[0]);
        case 2: return text.arg(arguments[0], arguments[1]);
        default: return text.arg(arguments.value(0), arguments.value(1), arguments.value(2));
        }
    }
    return reason;
}

} // namespace

QString localizedReason(const Localizer* localizer, const QString& reason)
{
    return localized(localizer, reason, 0);
}

} // namespace selvano
