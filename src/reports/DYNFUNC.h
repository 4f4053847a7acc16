#pragma once
// The template function library: the functions a print template calls by
// name ("|r_padr"), and the variables it reads and writes. Functions live in
// one registry, looked up without regard to case; other parts of the
// program can add their own with registerTemplateFunction().
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

namespace reports {

// Template variables, keyed by name without regard to case.
class VarCollection {
public:
    bool contains(const QString& name) const { return m_items.contains(name.toUpper()); }
    QString value(const QString& name) const { return m_items.value(name.toUpper()); }
    void set(const QString& name, const QString& value) { m_items.insert(name.toUpper(), value); }
    void remove(const QString& name) { m_items.remove(name.toUpper()); }
    int count() const { return int(m_items.size()); }

private:
    QHash<QString, QString> m_items;
};

using VarCollectionPtr = std::shared_ptr<VarCollection>;
using TemplateArgs = std::array<QString, 5>;

class DYNFUNC;
using TemplateFunction = std::function<QString(DYNFUNC&, const TemplateArgs&)>;

// Adds (or replaces) a template function. Names compare without regard to case.
void registerTemplateFunction(const QString& name, TemplateFunction fn);
bool hasTemplateFunction(const QString& name);

class DYNFUNC {
public:
    DYNFUNC();

    // The variables; a host may hand its own collection in.
    VarCollectionPtr varcoll;
    // Names stored through addvarcoll, in call order.
    QStringList varcollkeys;

    // Calls a registered function; throws vb::Error 438 when there is none.
    QString call(const QString& name, const TemplateArgs& args);

    // The text of a quoted literal: its value, or the variable named after "^".
    QString getval(const QString& Str1) const;
    void addvarcoll(const QString& ColCode, const QString& colval);
};

// Text of the failed lookup of a function name.
extern const QString kFunctionLookupError;

// Whole-number argument of a template function: halves to even, 16 bits.
int templateInt(const QString& arg);
// Number as template text: plain decimal, no grouping, no trailing zeros.
QString numberText(double v);

}  // namespace reports
