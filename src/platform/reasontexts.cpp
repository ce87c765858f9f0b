#include "platform/reasontexts.h"

#include "platform/localization.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace selvano {

namespace {

// The forms of the reasons the program makes. %1 is a name or number that stays
// as it is; a form's last placeholder that closes it after ": " is a reason of
// its own (looked up in turn), marked by its place: `nestedArgument`.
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
        QStringList arguments;
        for (int i = 1; i <= match.lastCapturedIndex(); ++i) {
            const QString argument = match.captured(i);
            arguments << (i == form.nestedArgument ? localized(localizer, argument, depth + 1) : argument);
        }
        const QString text = lookUp(localizer, form.key);
        // One pass, so that a name holding "%2" stays as it is.
        return arguments.size() == 1 ? text.arg(arguments[0]) : text.arg(arguments.value(0), arguments.value(1));
    }
    return reason;
}

} // namespace

QString localizedReason(const Localizer* localizer, const QString& reason)
{
    return localized(localizer, reason, 0);
}

} // namespace selvano
