#pragma once
// The text box of the rate and level fields: a single-line box whose text is
// its value. In numeric mode it takes a figure with a given number of
// decimals and shows it right-aligned. Every key typed stays in the box as
// typed; leaving it (or a command) refuses a text that is no such figure
// with a message, the text kept to be corrected (ui::figureRefusal). Left
// holding no digit (a lone point or sign) it takes its figure back silently.
// Only a box in numeric mode is read as a number (value(), keptValue(),
// figureIn): asked of a plain box, those throw std::logic_error, so a text
// that is no figure never passes as 0.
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
    bool allowsNegative() const { return m_allowNegative; }

    // The text read as the box's check reads it (ui::typedFigure); blank or
    // no figure gives 0. A fault (std::logic_error) on a box not in numeric mode.
    double value() const;
    // The figure the form works with: the one typed once taken; while a
    // typed text stands refused, the one the box held before it.
    double keptValue() const;
    // Shows the number with the box's decimals in numeric mode, as plain text otherwise.
    void setValue(double v);

    // The figure the box goes back to when left holding no figure: the
    // cell's, for a box floated over a grid cell; else what the box held as
    // the cursor came in.
    void setEntryFigure(const QString& figure) { m_entryFigure = figure; }
    QString entryFigure() const { return m_entryFigure; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    QString ownCheck();
    void applyValidator();
    void requireNumeric() const;
    bool m_numeric = false;
    bool m_allowNegative = false;
    int m_decimals = 2;
    QString m_entryFigure;
};

// The figure a form works with for a box: a figure box's kept figure (so a
// text it refuses moves no total); for a box the program writes (a
// read-only zuTextBox, or a plain line edit), its text read as a figure; 0
// for no box. A zuTextBox typed in and not in numeric mode is a fault, as
// for keptValue().
double figureIn(const QLineEdit* box);

} // namespace controls
