#pragma once
// The program's own text box: focus colour, automatic letter case, a YES/NO
// mode, a guard against single quotes and Shift+F3 case cycling. It inserts
// typed characters itself; the host sees KeyDown, KeyPress (always code 0)
// and Change.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPair>
#include <QPalette>
#include <QVariant>
#include <QWidget>

class QLineEdit;

namespace controls {

// A form's stored design-time properties, in the order written.
using PropertyBag = QList<QPair<QString, QVariant>>;

// Windows colour value (red in the lowest byte) to QColor.
QColor fromWinColor(long v);
// Key code as the host forms know it (F1 = 112, Enter = 13, ...).
int vbKeyCode(int qtKey);
// Shift state: 1 Shift, 2 Ctrl, 4 Alt.
int vbShift(Qt::KeyboardModifiers m);
// Sets one colour role of a box's palette from a Windows colour value.
void setBoxColor(QLineEdit* box, QPalette::ColorRole role, long winColor);
// Where typed text goes in: the caret, but a caret before the first
// character of a non-empty box counts as after it.
int typingSplit(const QLineEdit* box);
// A stored property by name, whatever its letter case; def when it is absent.
QVariant storedProperty(const PropertyBag& bag, const QString& name, const QVariant& def);

class QynText : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit QynText(QWidget* parent = nullptr);

    bool AllowQuotes() const { return m_allowQuotes; }
    void setAllowQuotes(bool on) { m_allowQuotes = on; }
    QString PasswordChar() const;
    void setPasswordChar(const QString& c);
    bool Locked() const;
    void setLocked(bool on);
    long Format() const { return m_format; }
    void setFormat(long f);
    long alignment() const { return m_alignment; }
    void setAlignment(long a);
    QString code() const { return m_code; }
    void setCode(const QString& c) { m_code = c; }
    long ForeColor() const { return m_foreColor; }
    void setForeColor(long c);
    long BackColor() const { return m_backColor; }
    void setBackColor(long c);
    long Maxlength() const { return m_maxLength; }
    void setMaxlength(long n);
    // The value is what the box shows, in every mode.
    QString text() const;
    void setText(const QString& t);
    long TextFormat() const { return m_textFormat; }
    void setTextFormat(long f) { m_textFormat = f; }
    bool isControlEnabled() const { return m_enabled; }
    void setControlEnabled(bool on);
    long FocusColor() const { return m_focusColor; }
    void setFocusColor(long c) { m_focusColor = c; }
    QFont boxFont() const;
    void setBoxFont(const QFont& f);

    // Proper case: the first character of the text and of each word upper, the rest lower.
    static QString GetFormattedText(const QString& val);

    PropertyBag writeProperties() const;
    void readProperties(const PropertyBag& bag);

    QLineEdit* box() const { return Text1; }

signals:
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onBoxChanged();
    void keyPressed(const QString& ch, int key);
    void applyBack(long colour);
    void rememberYesNo();

    QLineEdit* Text1;
    bool m_allowQuotes = true;
    long m_format = 0;
    long m_alignment = 0;
    QString m_code;
    long m_foreColor = 0;
    long m_backColor = 16777215;
    long m_maxLength = 0;
    QString m_text = QStringLiteral("QynText");   // kept equal to the box's text
    QString m_lastYesNo = QStringLiteral("YES");    // YES/NO mode: the answer the box last showed
    long m_textFormat = 0;
    bool m_enabled = true;
    long m_focusColor = 16511186;
    bool m_fontChanged = false;
    int m_caseCycle = 0;
    bool m_inChange = false;
};

} // namespace controls
