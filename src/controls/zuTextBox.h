#pragma once
// The text box of the rate and level fields: a single-line box whose text is
// its value. In numeric mode it takes a number with a given number of
// decimals (typing anything else is ignored) and shows it right-aligned; the
// forms still read whatever text it holds, as text or as a number.
#include <QLineEdit>

namespace controls {

class zuTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit zuTextBox(QWidget* parent = nullptr);

    bool numeric() const { return m_numeric; }
    // Numeric mode with decimals places (0: whole numbers); negatives when allowNegative.
    void setNumeric(bool on, int decimals = 2, bool allowNegative = false);
    int decimals() const { return m_decimals; }

    // The text read as a number (blank or unreadable text gives 0).
    double value() const;
    // Shows the number with the box's decimals in numeric mode, as plain text otherwise.
    void setValue(double v);

private:
    void applyValidator();
    bool m_numeric = false;
    bool m_allowNegative = false;
    int m_decimals = 2;
};

} // namespace controls
