/*
 * A number box round a line edit whose character keys it handles itself. An event filter sees each
 * key press first, builds the whole new text from the old and puts it in the box; arrows, Delete
 * and shortcuts go on to the line edit. The resulting text change runs a handler that turns empty
 * or non-numeric text into "0" and emits Change, unless the box is locked or m_inChange is set.
 */
#include "controls/QynNum.h"

#include "platform/ui/FigureBox.h"
#include "platform/ui/OwnCheck.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"
#include "platform/vb/Variant.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace controls {

namespace {
bool numeric(const QString& t)
{
    return ui::readsAsFigure(t);
}
} // namespace

QynNum::QynNum(QWidget* parent)
    : QWidget(parent)
{
    Text1 = new QLineEdit(QStringLiteral("0"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->installEventFilter(this);
    setFocusProxy(Text1);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(150 / 15, 200 / 15);
    connect(Text1, &QLineEdit::textChanged, this, [this] { onBoxChanged(); });
    ui::setOwnCheck(this, [this] {
        // A box of whole numbers keeps a typed point, so "2.5" is never read as 25.
        if (m_decimals != 0 || !Text1->text().contains(QLatin1Char('.')))
            return QString();
        // Text that gives no figure counts as 0 and passes. "2.0" equals its whole part and passes
        // too, while 2.5 is cut to 2 and gives the message.
        const double v = ui::typedFigure(Text1->text()).value_or(0.0);
        return v == double(qint64(v)) ? QString() : QStringLiteral("Only a whole number can be entered here");
    });
}

bool QynNum::Locked() const
{
    return Text1->isReadOnly();
}

void QynNum::setLocked(bool on)
{
    Text1->setReadOnly(on);
}

QString QynNum::text() const
{
    return Text1->text();
}

// A value that is not numeric becomes "0"; with m_decimals below zero the value's text goes in as
// it is. A locked box takes the text too, but without Change.
void QynNum::setText(const QVariant& value)
{
    QString shown;
    if (!vb::isNumeric(value)) {
        shown = QStringLiteral("0");
    } else if (m_decimals > 0) {
        // Only a value whose own text has a point gets decimals: m_decimals 3 makes the pattern
        // end in "0.##0", 1 in "0.0".
        const QString raw = vb::textOf(value);
        if (raw.contains(QLatin1Char('.')))
            shown = vb::format(vb::cdbl(value), QStringLiteral("#######################0.")
                                                    + QString(m_decimals - 1, QLatin1Char('#')) + QStringLiteral("0"));
        else
            shown = vb::format(vb::cdbl(value), QStringLiteral("#######################0"));
    } else if (m_decimals == 0) {
        shown = vb::numberText(vb::round(vb::cdbl(value)));
    } else {
        shown = vb::textOf(value);
    }
    Text1->setText(shown);
}

void QynNum::setForeColor(long c)
{
    m_foreColor = c;
    setBoxColor(Text1, QPalette::Text, c);
}

void QynNum::applyBack(long colour)
{
    setBoxColor(Text1, QPalette::Base, colour);
}

void QynNum::setBackColor(long c)
{
    m_backColor = c;
    applyBack(c);
}

void QynNum::setControlEnabled(bool on)
{
    m_enabled = on;
    setEnabled(on);
    Text1->setEnabled(on);
}

void QynNum::setBoxText(const QString& t, int caret)
{
    Text1->setText(t);
    Text1->setCursorPosition(caret);
}

void QynNum::onBoxChanged()
{
    if (m_inChange || Text1->isReadOnly())
        return;
    // Putting "0" in the box fires textChanged again; the flag makes that inner call return, so
    // Change goes out once. It is cleared before the emit so that a slot setting the text is
    // handled as usual.
    m_inChange = true;
    if (Text1->text().trimmed().isEmpty() || !numeric(Text1->text()))
        setBoxText(QStringLiteral("0"), 1);
    m_inChange = false;
    emit Change();
}

void QynNum::keyPressed(QChar ch, int key)
{
    const QString text = Text1->text();
    const int split = typingSplit(Text1);
    const QString before = text.left(split);
    const QString after = text.mid(split);
    const int point = int(text.indexOf(QLatin1Char('.')));
    if (key == Qt::Key_Backspace) {
        if (!before.isEmpty()) {
            const int caret = int(before.size()) - 1;
            // With the flag set, onBoxChanged neither replaces the text nor emits Change.
            m_inChange = true;   // an empty text is settled below
            Text1->setText(before.left(caret) + after);
            m_inChange = false;
            Text1->setCursorPosition(caret);
        }
    } else if (ch.isDigit() && ch.unicode() < 128) {
        // With m_decimals 2, "1.23" has its point at 1 and size 4, so 4 - 1 >= 3 and a digit
        // behind the point is refused. In front of the point digits are still taken.
        if (m_decimals > 0 && point >= 0 && split > point && text.size() - point >= m_decimals + 1)
            return void(emit KeyPress(0));
        if (Text1->hasSelectedText())
            setBoxText(QString(ch), 1);
        else
            setBoxText(before + ch + after, split + 1);
    } else if (ch == QLatin1Char('-')) {
        // The minus goes in front wherever the caret stands. Only a figure above zero takes it:
        // "5" becomes "-5", "0" stays.
        if (m_allowNegative && ui::typedFigure(text).value_or(0.0) > 0)
            setBoxText(QStringLiteral("-") + text, Text1->cursorPosition() + 1);
    } else if (ch == QLatin1Char('.')) {
        // The point goes to the end of the text, not to the caret. It is taken with m_decimals 0
        // too, where the check set in the constructor judges the result.
        if (m_decimals >= 0 && point < 0) {
            const QString t = Text1->hasSelectedText() ? QStringLiteral("0.") : text + QLatin1Char('.');
            setBoxText(t, int(t.size()));
        }
    }
    if (Text1->text().trimmed().isEmpty()) {
        setBoxText(QStringLiteral("0"), 1);
        Text1->setCursorPosition(0);
    }
    emit KeyPress(0);
}

bool QynNum::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Text1)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        m_savedBack = m_backColor;
        applyBack(m_focusColor);
        // After the focus event settles, so that a mouse click does not undo it.
        QTimer::singleShot(0, Text1, [this] { Text1->selectAll(); });
        Text1->selectAll();
        break;
    case QEvent::FocusOut:
        applyBack(m_savedBack);
        // Catches non-numeric text that was put in while m_inChange held onBoxChanged off.
        if (!numeric(Text1->text()))
            setBoxText(QStringLiteral("0"), 1);
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        emit KeyDown(vbKeyCode(ke->key()), vbShift(ke->modifiers()));
        const QString t = ke->text();
        // Backspace is named because its text is not printable. Enter and Tab are not characters
        // here and go on to the line edit; what a paste leaves is checked by onBoxChanged.
        const bool character = ke->key() == Qt::Key_Backspace
                               || (t.size() == 1 && t.at(0).isPrint()
                                   && (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0);
        if (!character)
            return false;
        if (Text1->isReadOnly())
            return true;
        try {
            keyPressed(t.isEmpty() ? QChar() : t.at(0), ke->key());
        } catch (...) {
            setBoxText(QStringLiteral("0"), 1);
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void QynNum::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Text1->setGeometry(rect());
}

PropertyBag QynNum::writeProperties() const
{
    PropertyBag b;
    // Values at their default are left out, so each default here has to match the one in
    // readProperties, or a property left out would come back changed.
    auto put = [&](const char* name, const QVariant& v, const QVariant& def) {
        if (v != def)
            b << qMakePair(QString::fromLatin1(name), v);
    };
    put("Enabled", m_enabled, true);
    put("BackColor", qint64(m_backColor), qint64(16777215));
    put("ForeColor", qint64(m_foreColor), qint64(0));
    put("FocusColor", qint64(m_focusColor), qint64(16511186));
    put("Text", Text1->text(), QStringLiteral("0"));
    put("Code", m_code, QString());
    put("AllowNegative", m_allowNegative, false);
    put("Decimals", m_decimals, 0);
    put("Locked", Locked(), false);
    return b;
}

void QynNum::readProperties(const PropertyBag& bag)
{
    auto get = [&](const QString& name, const QVariant& def) { return storedProperty(bag, name, def); };
    setLocked(get(QStringLiteral("Locked"), false).toBool());
    setControlEnabled(get(QStringLiteral("Enabled"), true).toBool());
    setBackColor(long(get(QStringLiteral("BackColor"), qint64(16777215)).toLongLong()));
    setForeColor(long(get(QStringLiteral("ForeColor"), 0).toLongLong()));
    // Decimals is read further down, so setText would format by the old setting here.
    m_inChange = true;   // the stored text goes in unformatted
    Text1->setText(get(QStringLiteral("Text"), QStringLiteral("0")).toString());
    m_inChange = false;
    m_focusColor = long(get(QStringLiteral("FocusColor"), qint64(16511186)).toLongLong());
    m_code = get(QStringLiteral("Code"), QString()).toString();
    m_allowNegative = get(QStringLiteral("AllowNegative"), false).toBool();
    m_decimals = get(QStringLiteral("Decimals"), 0).toInt();
}

} // namespace controls
