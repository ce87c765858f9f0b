#pragma once
// A small HTML tokenizer for the report pages: text, tags with their
// attributes and comments, in document order, with the helpers the report
// passes share (style declarations, entities, writing a tag back).
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace selvano::html {

struct Attribute {
    QString name;  // lower case
    QString value; // as written, entities untouched
    QChar quote;   // '"', '\'' or none
    bool hasValue = false;
};

using Declarations = QList<std::pair<QString, QString>>;

struct Tag {
    QString name; // lower case
    bool closing = false;
    bool selfClosing = false;
    QList<Attribute> attributes;
    // The style attribute's declarations once read (see styleDeclarations);
    // the helpers below that change attributes drop it.
    mutable std::shared_ptr<const Declarations> declarations;
};

struct Token {
    enum class Kind { Text, Tag, Other }; // Other: comments, doctype, broken tags, passed through as written
    Kind kind = Kind::Text;
    qsizetype begin = 0; // the token's source range
    qsizetype end = 0;
    Tag tag;             // for Kind::Tag
};

// Splits a page into tokens; their ranges cover the page without gaps.
QList<Token> tokenize(const QString& html);

bool isVoidElement(const QString& name);
const Attribute* findAttribute(const Tag& tag, const QString& name);
void removeAttribute(Tag& tag, const QString& name);
void setAttribute(Tag& tag, const QString& name, const QString& value);
QString writeTag(const Tag& tag);

// The value of one property of the tag's style attribute (the last one counts).
std::optional<QString> styleProperty(const Tag& tag, const QString& property);
// Every declaration of the style attribute, property names in lower case.
const Declarations& styleDeclarations(const Tag& tag);
// Replaces the given properties of the style attribute with the declarations
// (appended); an empty declarations text only removes them.
void replaceStyle(Tag& tag, const QStringList& properties, const QString& declarations);

// A CSS length in CSS pixels ("12px", "9pt", "12"); nullopt for other units.
std::optional<double> cssPixels(QString value);
// A length attribute ("400", "400px", "50%"): pixels, or a percentage when percent is set.
std::optional<double> lengthAttribute(const QString& value, bool* percent);

// The text of a text token with its character references decoded and its
// white space left as written. A reference this table does not know stays as
// written and sets *unknown.
QString decodeEntities(QStringView text, bool* unknown = nullptr);

} // namespace selvano::html
