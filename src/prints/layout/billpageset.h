#pragma once
// The page settings form: edits the print layout of one layout code (its
// storepageset row and its printed column list) and saves both together.
#include "prints/layout/ColumnList.h"
#include "prints/layout/PrintLayout.h"

#include "platform/ui/FormRuntime.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace controls { class zuTextBox; }
namespace ui { class FlexGrid; }

namespace layouts {

class billpageset : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString code READ code WRITE setCode)
public:
    explicit billpageset(QWidget* parent = nullptr);
    void closeForm();

    QString code() const { return m_code; }
    void setCode(const QString& code) { m_code = code; }

    // The form's load: the print styles, the layout of code, the indent-only controls.
    void formLoad();
    void loadLayout();
    // Writes the layout; false (and a message) when the database refused it.
    bool saveLayout();
    void setDefaults();
    void fillColumnGrid();
    // Double-click on the current grid cell: marks a column or swaps two.
    void swapColumns();
    // A key typed in the grid: starts editing a length where one may be typed.
    void gridedit(int& keyAscii);
    // Puts the editor's text into the grid (focus back to the grid, a cell entered or left).
    void commitEditor();
    // The correction a box makes when the focus leaves it.
    void validateField(QWidget* box);

protected:
    void showEvent(QShowEvent* e) override;
    // The form sees every key of its boxes first: Enter moves on, Ctrl/Alt keys type macros.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Focus changes pass the figure boxes' own checks: a text that is no
    // figure is refused as the box is left, never saved as typed.
    ui::FormRuntime m_runtime{this};
    void build();
    ColumnCaptions captions() const;
    void setTransportVisible();
    void setPair(QButtonGroup* group, QAbstractButton* on);

    QString m_code;
    bool m_loaded = false;
    int m_printStyle = 0;   // the style of the last save with a known style name

    // Swap marker of the grid.
    bool m_marked = false;
    int m_markedCol = -1;
    QString m_markedText;
    int m_markedWidth = 0;

    QHash<QString, QWidget*> m_controls;   // storepageset column -> control
    QTabWidget* SSTab1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QRadioButton *optDraftMode = nullptr, *optWindowMode = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QRadioButton *opttop = nullptr, *optbot = nullptr;
    QRadioButton *optshowdirectrate = nullptr, *optshowdiscrate = nullptr;
    QRadioButton *optshowgrpcode = nullptr, *optshowgrpname = nullptr;
    QRadioButton *optamtbfrtax = nullptr, *optamtaftax = nullptr, *optShoeBeforedis = nullptr;
    QButtonGroup *modeGroup = nullptr, *repGroup = nullptr, *tpGroup = nullptr, *rateGroup = nullptr,
                 *grpGroup = nullptr, *amtGroup = nullptr;
    QFrame* TD = nullptr;
    QFrame* hiddenFrame = nullptr;
    ui::FlexGrid* fg1 = nullptr;
    controls::zuTextBox* zuTextBox1 = nullptr;
};

// Registers the form under its class name.
void registerLayoutForms();

}  // namespace layouts
