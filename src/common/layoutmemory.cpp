/*
 * Keeps control values and grid column widths in tagmemo and puts them back. Saving and loading
 * walk the same child widgets and build the same keys, so a change to a key's form cuts the link
 * to rows already stored. kindOf decides which controls take part, valueOf and applyValue convert
 * between widget and text, and TaggedGrid lets both sorts of grid be handled in twips. Errors are
 * caught per control or per grid and logged, so that the loop can go on.
 */
#include "common/layoutmemory.h"

#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/text.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/OwnCheck.h"
#include "platform/vb/Conversion.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTextEdit>
#include <cmath>

namespace common {

namespace {

// Decides whether a control takes part at all, which type letter its row gets and whether
// loadFormTags needs choices to restore it. Combo boxes count as Text.
enum class Kind { None, Text, Date, Check, Option };

const QString kSaveError = QStringLiteral("Error in saving tag ");
const QString kLoadError = QStringLiteral("Error in Load tag");

// Line edits inside a spin, date or combo box belong to that control.
bool isInnerPart(const QWidget* w)
{
    const QWidget* p = w->parentWidget();
    return p && (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p));
}

Kind kindOf(const QWidget* w)
{
    // This test has to come first: the line edit inside a date or combo box would otherwise count
    // as a Text control of its own, beside the box around it.
    if (isInnerPart(w))
        return Kind::None;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
        return Kind::Text;
    if (qobject_cast<const QDateTimeEdit*>(w))
        return Kind::Date;
    if (qobject_cast<const QComboBox*>(w))
        return Kind::Text;
    if (qobject_cast<const QCheckBox*>(w))
        return Kind::Check;
    if (qobject_cast<const QRadioButton*>(w))
        return Kind::Option;
    return Kind::None;
}

// The widget's class picks the conversion, and kind has no part in it. The texts must stay
// readable for applyValue, which takes back "1" or "2" for a check box and "True" or "False" for
// an option button.
QString valueOf(const QWidget* w, Kind kind)
{
    if (auto* le = qobject_cast<const QLineEdit*>(w))
        return le->text();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(w))
        return pe->toPlainText();
    if (auto* te = qobject_cast<const QTextEdit*>(w))
        return te->toPlainText();
    if (auto* de = qobject_cast<const QDateTimeEdit*>(w))
        return toText(de->dateTime());
    if (auto* cb = qobject_cast<const QComboBox*>(w))
        return cb->currentText();
    if (auto* ch = qobject_cast<const QCheckBox*>(w))   // 0 clear, 1 ticked, 2 greyed
        return QString::number(ch->checkState() == Qt::Checked ? 1 : ch->checkState() == Qt::PartiallyChecked ? 2 : 0);
    if (auto* op = qobject_cast<const QRadioButton*>(w))
        return op->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    Q_UNUSED(kind);
    return {};
}

// Puts a stored text into the control. A blank leaves the control as it is, and a date or list
// entry that cannot be applied throws, which loadFormTags catches and logs for that control alone.
void applyValue(QWidget* w, const QString& value)
{
    const bool blank = value.trimmed().isEmpty();
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        if (blank)
            return;
        // A figure box keeps its own figure over a stored text it would
        // refuse (one kept by an earlier release: "1e1", "-5").
        if (!ui::isFigureBox(le)) {
            le->setText(value);
        } else if (ui::readsAsFigure(value)) {
            // The box's own check can only judge a text that is in the box, so the value is put in
            // on trial and the former text comes back if the check has a message.
            const QString own = le->text();
            le->setText(value);
            if (!ui::ownCheckMessage(le).isEmpty())
                le->setText(own);
        }
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        if (!blank)
            pe->setPlainText(value);
    } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
        if (!blank)
            te->setPlainText(value);
    } else if (auto* de = qobject_cast<QDateTimeEdit*>(w)) {
        if (!blank) {
            const auto d = vb::parseDate(value.trimmed());
            if (!d)
                throw vb::Error(vb::err::TypeMismatch, QStringLiteral("Type mismatch"));
            de->setDateTime(*d);
        }
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        if (blank)
            return;
        if (cb->isEditable()) {
            cb->setCurrentText(value);
        } else {
            // A fixed list can only show one of its entries, so a stored text that is no longer in
            // the list raises an error instead of changing the selection.
            const int i = cb->findText(value);
            if (i < 0)
                throw vb::Error(383, QStringLiteral("'Text' property is read-only"));
            cb->setCurrentIndex(i);
        }
    } else if (auto* ch = qobject_cast<QCheckBox*>(w)) {
        // Zero or less changes nothing, so a stored clear box does not untick one that the form
        // ticks by default. 1 ticks and 2 greys; another number, such as 3, keeps the present
        // state.
        const double n = toDouble(value);
        if (n > 0) {
            const int v = int(std::lround(n));
            ch->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : ch->checkState());
        }
    } else if (auto* op = qobject_cast<QRadioButton*>(w)) {
        if (!blank)
            op->setChecked(toBool(value));
    }
}

void logFailure(const vb::Error& e, const QString& text)
{
    logCaughtError(e, 1, text, false);
}

// Wraps a standard exception in a vb::Error with number 5, so that both kinds of failure reach the
// log by the same call.
void logFailure(const std::exception& e, const QString& text)
{
    logCaughtError(vb::Error(5, QString::fromLocal8Bit(e.what()), QStringLiteral("common")), 1, text, false);
}

QString tooLong()
{
    return QStringLiteral("Key longer than %1 characters not remembered").arg(kTagMemoKeyWidth);
}

QString tooLongValue()
{
    return QStringLiteral("Value longer than %1 characters not remembered").arg(kTagMemoValueWidth);
}

// The form's controls in creation order (the order of its controls collection).
QList<QWidget*> controlsOf(QWidget* form)
{
    return form->findChildren<QWidget*>();
}

// Name of the dynamic property that marks a control as not to be saved. A widget without it yields
// an invalid variant, which reads as false, so controls are remembered unless marked.
const char* const kKeptWhileOpen = "vqKeptWhileOpen";

bool remembered(const QWidget* w)
{
    return !w->property(kKeptWhileOpen).toBool();
}

// Looks through all ancestors, not just the parent, so that a table view anywhere within a
// FlexGrid is not listed as a grid of its own.
bool insideFlexGrid(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const ui::FlexGrid*>(p))
            return true;
    return false;
}

} // namespace

void keepOnlyWhileOpen(QWidget* control)
{
    if (control)
        control->setProperty(kKeptWhileOpen, true);
}

// Builds the key from object names: form frmA with control txtB and index 2 gives "frmA_txtB_2",
// and without an index property "frmA_txtB". A form without an object name goes by its class name.
// Renaming a form or control therefore orphans its stored row.
QString formTagKey(const QWidget* form, const QWidget* control)
{
    if (!form || !control || control->objectName().isEmpty())
        return {};
    QString formName = form->objectName();
    if (formName.isEmpty())
        formName = QString::fromLatin1(form->metaObject()->className());
    QString key = formName + QLatin1Char('_') + control->objectName();
    const QVariant index = control->property("index");
    if (index.isValid())
        key += QLatin1Char('_') + QString::number(index.toInt());
    return key;
}

bool logOnceForKey(const QString& key, const QString& text)
{
    // Lives as long as the process and is shared by all forms. The line break keeps text and key
    // apart within an entry, and folding makes keys that differ only in case count as one.
    static QSet<QString> said;   // text and key, folded
    const QString entry = (text + QLatin1Char('\n') + key).toLower();
    if (said.contains(entry))
        return false;
    said.insert(entry);
    logFailure(vb::Error(5, text + QStringLiteral(": ") + key, QStringLiteral("common")), kSaveError);
    return true;
}

// Writes one row for each remembered control. The outer transaction spans the form and an inner
// one spans each control's delete and insert; a control that fails is logged without its inner
// commit, and the loop still reaches the outer commit.
void saveFormTags(QWidget* form)
{
    if (!form)
        return;
    try {
        db::Connection& conn = connectionOr(nullptr);
        db::Transaction all(conn);
        for (QWidget* w : controlsOf(form)) {
            const Kind kind = kindOf(w);
            if (kind == Kind::None || !remembered(w))
                continue;
            const QString key = formTagKey(form, w);
            if (key.isEmpty())
                continue;
            if (key.size() > kTagMemoKeyWidth) {
                logOnceForKey(key, tooLong());
                continue;
            }
            // A figure its box refuses is never kept: the stored one stays.
            if (ui::isFigureBox(w) && !ui::ownCheckMessage(w).isEmpty())
                continue;
            try {
                // Only dates get "D"; check boxes and option buttons are stored as "T" like texts.
                // loadFormTags does not read this letter but goes by the widget's class.
                const QString type = kind == Kind::Date ? QStringLiteral("D") : QStringLiteral("T");
                const QString value = valueOf(w, kind);
                // The length is tested before the delete, so a value of 31 characters leaves the
                // earlier row in place, while one of 30 is stored.
                if (value.size() > kTagMemoValueWidth) {
                    logOnceForKey(key, tooLongValue());
                    continue;
                }
                db::Transaction one(conn);   // the old row goes only when the new one is in
                // Delete and insert serve a first save and a later one alike, and also reduce
                // several rows with the same key to one.
                conn.execute(QStringLiteral("delete from tagmemo where tagname = ?"), {key});
                conn.execute(QStringLiteral("insert into tagmemo (tagname, tagtype, tagval) values (?, ?, ?)"),
                             {key, type, value});
                one.commit();
            } catch (const vb::Error& e) {
                logFailure(e, kSaveError);
            } catch (const std::exception& e) {
                logFailure(e, kSaveError);
            }
        }
        all.commit();
    } catch (const vb::Error& e) {
        logFailure(e, kSaveError);
    } catch (const std::exception& e) {
        logFailure(e, kSaveError);
    }
}

// Reads one row per control by its key. The filters on name and kind come before the query, so
// controls left out cost no database call.
void loadFormTags(QWidget* form, const QString& prefix, bool choices)
{
    if (!form)
        return;
    const QString want = prefix.trimmed();
    try {
        db::Connection& conn = connectionOr(nullptr);
        for (QWidget* w : controlsOf(form)) {
            if (!want.isEmpty() && !w->objectName().startsWith(want, Qt::CaseInsensitive))
                continue;
            const Kind kind = kindOf(w);
            if (kind == Kind::None || ((kind == Kind::Check || kind == Kind::Option) && !choices))
                continue;
            const QString key = formTagKey(form, w);
            if (key.isEmpty() || key.size() > kTagMemoKeyWidth)
                continue;   // never stored; the save said so
            try {
                // An invalid variant means that there is nothing stored for the key, and the
                // control keeps the value that the form gave it.
                const QVariant v = conn.scalar(QStringLiteral("select tagval from tagmemo where tagname = ?"), {key});
                if (v.isValid())
                    applyValue(w, toText(v));
            } catch (const vb::Error& e) {
                logFailure(e, kLoadError);
            } catch (const std::exception& e) {
                logFailure(e, kLoadError);
            }
        }
    } catch (const vb::Error& e) {
        logFailure(e, kLoadError);
    }
}

namespace {

// The form's tagged grids with their column counts and width accessors.
struct TaggedGrid {
    QString tag;
    // taggedGrids sets exactly one of flex and table. The methods test flex and otherwise use
    // table without a check, so an entry with neither must not get into the list.
    ui::FlexGrid* flex = nullptr;
    QTableView* table = nullptr;
    int count() const { return flex ? flex->cols() : table->horizontalHeader()->count(); }
    int width(int i) const
    {
        // Both sorts answer in twips: at 15 twips per pixel, a table column 100 pixels wide gives
        // 1500.
        return flex ? flex->colWidth(i) : ui::FlexGrid::pixelsToTwips(table->horizontalHeader()->sectionSize(i));
    }
    void setWidth(int i, int twips)
    {
        if (flex)
            flex->setColWidth(i, twips);
        else if (twips == 0)
            table->setColumnHidden(i, true);
        else
            table->setColumnWidth(i, ui::FlexGrid::twipsToPixels(twips));
    }
};

QList<TaggedGrid> taggedGrids(QWidget* form)
{
    QList<TaggedGrid> out;
    for (QWidget* w : controlsOf(form)) {
        // Trimming serves only to find blank tags. The keys use the tag as it stands, with any
        // blanks around it.
        const QString tag = ui::tag(w).trimmed();
        if (tag.isEmpty())
            continue;
        TaggedGrid g;
        g.tag = ui::tag(w);
        if (auto* f = qobject_cast<ui::FlexGrid*>(w))
            g.flex = f;
        else if (auto* t = qobject_cast<QTableView*>(w); t && !insideFlexGrid(t))
            g.table = t;
        else
            continue;
        out << g;
    }
    return out;
}

} // namespace

// Each grid has its own transaction. An error in one column ends that grid before its commit, and
// the next grid starts afresh.
void saveGridWidths(QWidget* form)
{
    if (!form)
        return;
    for (TaggedGrid& g : taggedGrids(form)) {
        try {
            db::Connection& conn = connectionOr(nullptr);
            db::Transaction tx(conn);
            for (int i = 0; i < g.count(); ++i) {
                // A grid tagged "items" stores its fourth column under "items`3", since columns
                // count from 0. loadGridWidths and rememberedKeys build the same form and must
                // change with it.
                const QString key = g.tag + QLatin1Char('`') + QString::number(i);
                if (key.size() > kTagMemoKeyWidth) {
                    logOnceForKey(key, tooLong());
                    continue;
                }
                const QString width = QString::number(g.width(i));
                // An existing row is updated, which leaves its tagtype alone; a new row is
                // inserted without a tagtype.
                const QVariant n = conn.scalar(QStringLiteral("select count(*) from tagmemo where tagname = ?"), {key});
                if (n.toLongLong() > 0)
                    conn.execute(QStringLiteral("update tagmemo set tagval = ? where tagname = ?"), {width, key});
                else
                    conn.execute(QStringLiteral("insert into tagmemo (tagname, tagval) values (?, ?)"), {key, width});
            }
            tx.commit();
        } catch (const vb::Error& e) {
            logFailure(e, kSaveError);
        } catch (const std::exception& e) {
            logFailure(e, kSaveError);
        }
    }
}

void loadGridWidths(QWidget* form)
{
    if (!form)
        return;
    for (TaggedGrid& g : taggedGrids(form)) {
        try {
            db::Connection& conn = connectionOr(nullptr);
            const QString prefix = g.tag + QLatin1Char('`');
            // One query fetches all columns of the grid. The order is that of text, with
            // "items`10" before "items`2", which does no harm because each row names its own
            // column.
            db::Recordset rs = conn.openRecordset(
                QStringLiteral("select tagname, tagval from tagmemo where tagname like ? order by tagname"),
                db::CursorType::Static, db::LockType::ReadOnly, {prefix + QLatin1Char('%')});
            for (const auto& row : rs.rows()) {
                const QString name = toText(row.value(0));
                if (!name.startsWith(prefix, Qt::CaseInsensitive))
                    continue;   // LIKE also matches the tag's own % and _
                const int index = int(std::lround(vb::val(getToken(2, name, QStringLiteral("`")))));
                // Rows for columns that the grid does not have now are passed over: with 5
                // columns, index 7 is ignored. The grid must therefore have its columns before the
                // widths are loaded.
                if (index >= 0 && index < g.count())
                    g.setWidth(index, int(std::lround(toDouble(row.value(1)))));
            }
        } catch (const vb::Error& e) {
            logFailure(e, kLoadError);
        } catch (const std::exception& e) {
            logFailure(e, kLoadError);
        }
    }
}

// Goes through the same selection and key building as the two saves, without touching the
// database. Length limits and figure checks are not applied to the list.
QStringList rememberedKeys(QWidget* form)
{
    QStringList out;
    if (!form)
        return out;
    for (QWidget* w : controlsOf(form))
        if (kindOf(w) != Kind::None && remembered(w))
            if (const QString key = formTagKey(form, w); !key.isEmpty())
                out << key;
    for (const TaggedGrid& g : taggedGrids(form))
        for (int i = 0; i < g.count(); ++i)
            out << g.tag + QLatin1Char('`') + QString::number(i);
    return out;
}

} // namespace common
