/*
 * Fills a form's tagged controls from a lookup and reads them back as key and value pairs. Both
 * directions walk the same list from taggedControls, and the trimmed tag is the key. The link
 * between them is the hidden state: showSettings hides a control whose key is unknown or already
 * met, and collectSettings skips hidden controls, so such a control yields no value on save.
 */
#include "platform/ui/SettingsBinding.h"

#include "platform/ui/FigureBox.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FormRuntime.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>

namespace ui {

namespace {

QList<QWidget*> taggedControls(QWidget* form)
{
    // Tab order is the form's control order: the list of children is not,
    // since a tab page that is raised moves to the end of it.
    QList<QWidget*> out;
    // A null form gives an empty list, so showing does nothing and collecting returns no values.
    if (!form)
        return out;
    const auto wanted = [](QWidget* w) { return isSettingsControl(w) && !tag(w).trimmed().isEmpty(); };
    QSet<QWidget*> seen;
    // The focus chain is a ring through the whole window: the walk ends on coming back to form,
    // and the ancestor test drops controls outside it.
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (form->isAncestorOf(w) && wanted(w) && !seen.contains(w)) {
            seen.insert(w);
            out << w;
        }
    }
    // Controls the walk did not meet go last, in child order.
    for (QWidget* w : form->findChildren<QWidget*>())
        if (wanted(w) && !seen.contains(w))
            out << w;
    return out;
}

// Hidden by the form itself, not merely on a tab page that is not showing.
bool explicitlyHidden(const QWidget* w)
{
    // Both flags are needed: Qt also marks as hidden a widget that was never shown, and only an
    // explicit show or hide sets the second.
    return w->testAttribute(Qt::WA_WState_Hidden) && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void setText(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // The match ignores case, so "abc" selects an entry "ABC".
        const int i = c->findText(text, Qt::MatchFixedString);
        if (i >= 0)
            c->setCurrentIndex(i);
        else if (c->isEditable())
            c->setEditText(text);
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        if (QLineEdit* le = s->findChild<QLineEdit*>())
            le->setText(text);
        // Makes the spin box parse the text just put in its line edit, so its value follows.
        s->interpretText();
    }
}

QString textOf(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        // A figure box keeps the figure read, plain: "7\n" pasted is "7".
        if (isFigureBox(e) && typedFigure(e->text()))
            return e->text().trimmed().remove(QLatin1Char(','));
        return e->text();
    }
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->text();
    return {};
}

} // namespace

bool isSettingsControl(const QWidget* w)
{
    return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w);
}

void showSettings(QWidget* form, const SettingLookup& lookup, const std::function<bool(const QString&)>& isYes)
{
    const auto yes = [&](const QString& v) {
        return isYes ? isYes(v) : v.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
    };
    QString met;
    for (QWidget* w : taggedControls(form)) {
        const QString key = tag(w).trimmed();
        // The braces keep one key from matching inside another: "{RATE}" is not found in
        // "{RATES}", though RATE is in RATES.
        const QString marker = QLatin1Char('{') + key + QLatin1Char('}');
        if (met.contains(marker)) {
            dialogs().msgBox(QStringLiteral("Following value ") + key + QStringLiteral(" is duplicated"));
            // An explicit hide, which is what explicitlyHidden looks for later. An empty lookup
            // counts as knowing no key.
            w->hide();
        } else if (const std::optional<QString> value = lookup ? lookup(key) : std::nullopt) {
            if (auto* cb = qobject_cast<QCheckBox*>(w))
                cb->setChecked(yes(*value));
            else
                setText(w, *value);
        } else {
            w->hide();
        }
        met += marker;
    }
}

QList<SettingValue> collectSettings(QWidget* form)
{
    QList<SettingValue> out;
    for (QWidget* w : taggedControls(form)) {
        if (explicitlyHidden(w))
            continue;
        const QString key = tag(w).trimmed();
        // A partially checked box is collected as "N".
        if (auto* cb = qobject_cast<QCheckBox*>(w))
            out.push_back({key, cb->checkState() == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N")});
        else
            out.push_back({key, textOf(w)});
    }
    return out;
}

} // namespace ui
