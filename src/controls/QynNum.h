#pragma once
// The program's own number box: digits only, at most one point with a limited
// number of decimals, a minus sign where negatives are allowed; it never
// holds an empty or non-numeric text (it falls back to "0").
#include "controls/QynText.h"

namespace controls {

class QynNum : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)
public:
    explicit QynNum(QWidget* parent = nullptr);

    bool Locked() const;
    void setLocked(bool on);
    int Decimals() const { return m_decimals; }
    void setDecimals(int d) { m_decimals = d; }
    bool AllowNegative() const { return m_allowNegative; }
    void setAllowNegative(bool on) { m_allowNegative = on; }
    QString code() const { return m_code; }
    void setCode(const QString& c) { m_code = c; }
    // Reading gives the box's text; setting formats the value to the decimals.
    QString text() const;
    void setText(const QVariant& value);
    long FocusColor() const { return m_focusColor; }
    void setFocusColor(long c) { m_focusColor = c; }
    long ForeColor() const { return m_foreColor; }
    void setForeColor(long c);
    long BackColor() const { return m_backColor; }
    void setBackColor(long c);
    bool isControlEnabled() const { return m_enabled; }
    void setControlEnabled(bool on);

    PropertyBag writeProperties() const;
    void readProperties(const PropertyBag& bag);

    QLineEdit* box() const { return Text1; }

signals:
    void Change();
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onBoxChanged();
    void keyPressed(QChar ch, int key);
    void setBoxText(const QString& t, int caret);
    void applyBack(long colour);

    QLineEdit* Text1;
    int m_decimals = 0;
    bool m_allowNegative = false;
    QString m_code;
    long m_focusColor = 16511186;
    long m_foreColor = 0;
    long m_backColor = 16777215;
    long m_savedBack = 16777215;
    bool m_enabled = true;
    bool m_inChange = false;
};

} // namespace controls
