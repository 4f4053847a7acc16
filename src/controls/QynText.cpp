/*
 * A text box round a line edit, with helpers for colours, key codes and stored properties that the
 * number box uses too. An event filter sees key presses first and rebuilds the text for
 * characters, while other keys go to the line edit. Either way one handler then applies the format
 * in m_textFormat, removes quotes that are not allowed, copies the result to m_text and emits
 * Change. With m_format 1 typed keys give YES or NO, and the last answer is remembered for a box
 * left empty.
 */
#include "controls/QynText.h"

#include "platform/ui/Dialogs.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace controls {

namespace {
const QString kQuoteMessage = QStringLiteral("The Software Does Not Support ' (Single Quote), You Can Use ` (Reverse Quote Instead)");
const QString kYesNoMessage = QStringLiteral("PLEASE ENTER YES OR NO");
} // namespace

// Red is the low byte, then green, then blue: 16511186 gives 210, 240, 251. Higher bits are
// ignored.
QColor fromWinColor(long v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Qt numbers its special keys far above 128, so they are mapped one by one; F1 to F24 run on from
// 112, so F5 gives 116. Letters and digits have the same number in both schemes and pass through.
// A key without an entry gives 0.
int vbKeyCode(int k)
{
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: break;
    }
    return k < 128 ? k : 0;
}

// The flags add up: Shift with Alt gives 1 + 4 = 5, so a result of 1 means Shift without Ctrl or
// Alt.
int vbShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Only this role of the box's palette changes, for all its colour groups, so text and background
// colours can be set independently.
void setBoxColor(QLineEdit* box, QPalette::ColorRole role, long winColor)
{
    QPalette p = box->palette();
    p.setColor(role, fromWinColor(winColor));
    box->setPalette(p);
}

// Gives the place where typing divides the text. A caret in front of the first character counts as
// behind it: with "abc" and the caret at 0, "x" gives "axbc" and Backspace removes "a".
int typingSplit(const QLineEdit* box)
{
    const int caret = box->cursorPosition();
    return caret == 0 && !box->text().isEmpty() ? 1 : caret;
}

// Names match without regard to case, the first match wins, and def stands in for a name the bag
// lacks.
QVariant storedProperty(const PropertyBag& bag, const QString& name, const QVariant& def)
{
    for (const auto& p : bag)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return def;
}

QynText::QynText(QWidget* parent)
    : QWidget(parent)
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->installEventFilter(this);
    setFocusProxy(Text1);
    setFocusPolicy(Qt::StrongFocus);
    // Set before the signal is connected, so the first text emits no Change.
    Text1->setText(m_text);
    connect(Text1, &QLineEdit::textChanged, this, [this] { onBoxChanged(); });
    applyBack(m_backColor);
}

QString QynText::PasswordChar() const
{
    return Text1->echoMode() == QLineEdit::Password ? QStringLiteral("*") : QString();
}

// The character itself is not kept: one that is not empty turns on Qt's password display, and
// PasswordChar() then gives "*".
void QynText::setPasswordChar(const QString& c)
{
    Text1->setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

bool QynText::Locked() const
{
    return Text1->isReadOnly();
}

void QynText::setLocked(bool on)
{
    Text1->setReadOnly(on);
}

void QynText::setFormat(long f)
{
    // Set before the text, because the text change runs onBoxChanged, which reads m_format through
    // rememberYesNo.
    m_format = f;
    Text1->setText(f != 0 ? QStringLiteral("YES") : m_text);
    m_text = Text1->text();   // also when the box showed YES already
    rememberYesNo();
}

void QynText::setAlignment(long a)
{
    m_alignment = a;
    Text1->setAlignment(a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
}

void QynText::setForeColor(long c)
{
    m_foreColor = c;
    setBoxColor(Text1, QPalette::Text, c);
}

void QynText::applyBack(long colour)
{
    setBoxColor(Text1, QPalette::Base, colour);
}

void QynText::setBackColor(long c)
{
    m_backColor = c;
    // While the box has the focus its focus colour stays; FocusOut then shows the new m_backColor.
    if (!Text1->hasFocus())
        applyBack(c);
}

// Zero or less sets 32767, the line edit's own default. Qt cuts a text that is longer than the new
// limit.
void QynText::setMaxlength(long n)
{
    m_maxLength = n;
    Text1->setMaxLength(n > 0 ? int(n) : 32767);
}

QString QynText::text() const
{
    return Text1->text();
}

// Only a complete answer is kept, so m_lastYesNo still holds the former one after the box is
// cleared.
void QynText::rememberYesNo()
{
    if (m_format == 1 && (m_text == QLatin1String("YES") || m_text == QLatin1String("NO")))
        m_lastYesNo = m_text;
}

void QynText::setText(const QString& t)
{
    m_text = t;
    if (m_format == 1) {
        const QString upper = t.toUpper();
        // Anything but YES or NO shows YES, and YES is then the value.
        Text1->setText(upper == QLatin1String("YES") || upper == QLatin1String("NO") ? upper : QStringLiteral("YES"));
    } else {
        Text1->setText(t);
    }
    // The box may differ from t by now, since onBoxChanged can change case, strip characters or
    // remove quotes. If the text was already shown, no signal came at all, so m_text is read back
    // here in either case.
    m_text = Text1->text();
    rememberYesNo();
}

void QynText::setControlEnabled(bool on)
{
    m_enabled = on;
    setEnabled(on);
    Text1->setEnabled(on);
}

QFont QynText::boxFont() const
{
    return Text1->font();
}

void QynText::setBoxFont(const QFont& f)
{
    Text1->setFont(f);
    m_fontChanged = true;
}

// Only a blank starts a word: "hELLO wORLD" gives "Hello World", but "new-york" gives "New-york".
QString QynText::GetFormattedText(const QString& val)
{
    QString out;
    bool wordStart = true;
    for (const QChar c : val) {
        if (c == QLatin1Char(' ')) {
            out += c;
            wordStart = true;
            continue;
        }
        out += wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}

void QynText::onBoxChanged()
{
    if (m_inChange)
        return;
    if (Text1->isReadOnly()) {
        m_text = Text1->text();   // set by code: no events, but the value follows the box
        rememberYesNo();
        return;
    }
    // The setText calls below fire textChanged again; the flag makes those inner calls return, so
    // m_text is updated by hand and Change goes out once.
    m_inChange = true;
    if (!Text1->hasSelectedText()) {
        QString t = Text1->text();
        switch (m_textFormat) {
        case 1: t = t.toLower(); break;
        case 2: t = t.toUpper(); break;
        case 3: t = GetFormattedText(t); break;
        // Separators go from inside the text as well: "ab-12/3 c" becomes "AB123C".
        case 4:
            t = t.toUpper().trimmed();
            for (const QChar c : {QChar(' '), QChar('/'), QChar('\\'), QChar('.'), QChar('-'), QChar('_'), QChar(',')})
                t.remove(c);
            break;
        default: break;
        }
        if (t != Text1->text())
            Text1->setText(t);
        // The caret ends up behind the text, so keyPressed has to place its own caret after its
        // setText call, not before.
        Text1->setCursorPosition(int(Text1->text().size()));
    }
    m_text = Text1->text();
    rememberYesNo();
    if (Text1->text().contains(QLatin1Char('\'')) && !m_allowQuotes) {
        ui::dialogs().msgBox(kQuoteMessage, ui::MsgButtons::OK, ui::MsgIcon::Critical);
        // Just the quotes are cut out: "it's" becomes "its". m_text was copied with the quotes
        // still in, so it is set again.
        QString t = Text1->text();
        t.remove(QLatin1Char('\''));
        Text1->setText(t);
        m_text = t;
        Text1->setFocus();
    }
    // Cleared before Change goes out, so that a slot setting the text gets the full handling.
    m_inChange = false;
    emit Change();
}

void QynText::keyPressed(const QString& ch, int key)
{
    const QString text = Text1->text();
    const int split = typingSplit(Text1);
    const QString before = text.left(split);
    const QString after = text.mid(split);
    // One letter sets the whole answer. Any other key that comes here brings the message and
    // returns without KeyPress.
    if (m_format == 1) {
        if (ch.compare(QStringLiteral("y"), Qt::CaseInsensitive) == 0) {
            Text1->setText(QStringLiteral("YES"));
        } else if (ch.compare(QStringLiteral("n"), Qt::CaseInsensitive) == 0) {
            Text1->setText(QStringLiteral("NO"));
        } else {
            ui::dialogs().msgBox(kYesNoMessage, ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
            Text1->setFocus();
            return;
        }
    } else if (key == Qt::Key_Backspace) {
        if (!before.isEmpty()) {
            Text1->setText(before.left(before.size() - 1) + after);
            Text1->setCursorPosition(int(before.size()) - 1);
        }
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // nothing changes
    } else if (Text1->hasSelectedText()) {
        Text1->setText(ch);
        Text1->setCursorPosition(int(ch.size()));
    } else {
        Text1->setText(before + ch + after);
        Text1->setCursorPosition(split + int(ch.size()));
    }
    emit KeyPress(0);
}

bool QynText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Text1)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        applyBack(m_focusColor);
    } else if (event->type() == QEvent::FocusOut) {
        applyBack(m_backColor);
        if (m_format == 1 && Text1->text().trimmed().isEmpty())
            Text1->setText(m_lastYesNo);   // a cleared box gets back the answer it last showed
    } else if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (Text1->isReadOnly())
            return true;
        // Shift+F3 gives the selection upper case, lower case and word capitals in turn. It needs
        // m_textFormat 0, as formats 1 to 4 would set the case again at the next change.
        if (ke->key() == Qt::Key_F3 && vbShift(ke->modifiers()) == 1 && m_textFormat == 0) {
            // Position and length are read first because setText drops the selection.
            const int start = Text1->selectionStart();
            const int len = int(Text1->selectedText().size());
            if (start >= 0 && len > 0) {
                QString sel = Text1->selectedText();
                sel = m_caseCycle == 0 ? sel.toUpper() : m_caseCycle == 1 ? sel.toLower() : GetFormattedText(sel);
                const QString t = Text1->text();
                m_inChange = true;   // a case change keeps the selection: no re-format now
                Text1->setText(t.left(start) + sel + t.mid(start + len));
                // With onBoxChanged held off, its work of updating m_text and emitting Change is
                // done here.
                m_text = Text1->text();
                m_inChange = false;
                Text1->setSelection(start, len);
                emit Change();
            }
            m_caseCycle = (m_caseCycle + 1) % 3;
        }
        emit KeyDown(vbKeyCode(ke->key()), vbShift(ke->modifiers()));
        const QString t = ke->text();
        // Enter counts as a character so that the host gets KeyPress for it; like Backspace it is
        // named because its text is not printable.
        const bool character = ke->key() == Qt::Key_Backspace || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter
                               || (t.size() == 1 && t.at(0).isPrint()
                                   && (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0);
        if (!character)
            return false;   // movement, Delete, shortcuts: the box's own handling
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        keyPressed(t, ke->key());
        // Enter is left to the form (it moves on), after the host has seen it.
        return !enter;
    }
    return QWidget::eventFilter(watched, event);
}

void QynText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the line edit, so it is fitted to the control by hand.
    Text1->setGeometry(rect());
}

PropertyBag QynText::writeProperties() const
{
    PropertyBag b;
    // These are written whatever their value; the entries below only when they differ from what a
    // missing entry means to readProperties.
    b << qMakePair(QStringLiteral("FocusColor"), QVariant(qint64(m_focusColor)))
      << qMakePair(QStringLiteral("Enabled"), QVariant(m_enabled))
      << qMakePair(QStringLiteral("TextFormat"), QVariant(qint64(m_textFormat)))
      << qMakePair(QStringLiteral("Text"), QVariant(text()))
      << qMakePair(QStringLiteral("MaxLength"), QVariant(qint64(m_maxLength)))
      << qMakePair(QStringLiteral("BackColor"), QVariant(qint64(m_backColor)))
      << qMakePair(QStringLiteral("ForeColor"), QVariant(qint64(m_foreColor)))
      << qMakePair(QStringLiteral("Code"), QVariant(m_code))
      << qMakePair(QStringLiteral("AlignMent"), QVariant(qint64(m_alignment)))
      << qMakePair(QStringLiteral("Format"), QVariant(qint64(m_format)))
      << qMakePair(QStringLiteral("Locked"), QVariant(Locked()));
    if (!PasswordChar().isEmpty())
        b << qMakePair(QStringLiteral("PasswordChar"), QVariant(PasswordChar()));
    if (!m_allowQuotes)
        b << qMakePair(QStringLiteral("AllowQuotes"), QVariant(false));
    if (m_fontChanged)
        b << qMakePair(QStringLiteral("Font"), QVariant(Text1->font()));
    return b;
}

void QynText::readProperties(const PropertyBag& bag)
{
    auto get = [&](const QString& name, const QVariant& def) { return storedProperty(bag, name, def); };
    m_focusColor = long(get(QStringLiteral("FocusColor"), qint64(16511186)).toLongLong());
    setControlEnabled(get(QStringLiteral("Enabled"), true).toBool());
    // Needed before setText, whose change handler formats by it.
    m_textFormat = long(get(QStringLiteral("TextFormat"), 0).toLongLong());
    setText(get(QStringLiteral("Text"), QStringLiteral("QynText1")).toString());
    setMaxlength(long(get(QStringLiteral("MaxLength"), 0).toLongLong()));
    setForeColor(long(get(QStringLiteral("ForeColor"), 0).toLongLong()));
    setBackColor(long(get(QStringLiteral("BackColor"), qint64(16777215)).toLongLong()));
    m_code = get(QStringLiteral("Code"), QString()).toString();
    setAlignment(long(get(QStringLiteral("AlignMent"), 0).toLongLong()));
    setFormat(long(get(QStringLiteral("Format"), 0).toLongLong()));
    // A missing entry keeps the present lock. Locking comes after the text because a locked box
    // takes its text unformatted.
    setLocked(get(QStringLiteral("Locked"), Locked()).toBool());
    setPasswordChar(get(QStringLiteral("PasswordChar"), QString()).toString());
    m_allowQuotes = get(QStringLiteral("AllowQuotes"), true).toBool();
    // Without a stored font the box keeps its own and m_fontChanged stays as it was, so a font
    // that was not set is not written either.
    const QVariant f = get(QStringLiteral("Font"), QVariant());
    if (f.isValid())
        setBoxFont(f.value<QFont>());
}

} // namespace controls
