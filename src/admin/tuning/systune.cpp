/*
 * Shows tuning rows in a grid where only the value column can be edited, and writes the changes
 * back through the opener's recordset. The opener sets rsx before the form is prepared and keeps
 * it open until the dialog ends. Each edit passes checkValue, and its row number is then kept in
 * m_changed; done() writes those rows on OK and forgets them otherwise. Two layouts are served,
 * code, caption and value or just caption and value, and valueCol() tells the other methods which
 * one is in use.
 */
#include "admin/tuning/systune.h"

#include "admin/settingsxml/settingsxml.h"
#include "controls/RecordGrid.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CellText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FigureBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"
#include "startup/tuning.h"

#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives back the pointer it was handed, with its own type, so a widget can be made, named and
// stored in one expression.
template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The default value of each setting, by code and by caption (upper-cased,
// trimmed): a setting made with a figure takes figures.
const QHash<QString, QString>& defaultValues()
{
    // Built at the first call and kept for the rest of the run, so default rows changed later
    // would not be seen.
    static const QHash<QString, QString> values = [] {
        QHash<QString, QString> out;
        for (int g = 1; g <= first::kTuningGroups; ++g)
            for (const QString& row : first::defaultTuningRows(g)) {
                // A row is code, caption and default parted by back quotes. For example, "abc`Show
                // stock`1" is stored as C:ABC and D:SHOW STOCK, both with 1. The prefixes keep a
                // code from meeting a caption of the same spelling. A row with fewer than three
                // parts is skipped, and a repeated code or caption keeps the last default.
                const QStringList f = row.split(QLatin1Char('`'));
                if (f.size() < 3)
                    continue;
                out.insert(QStringLiteral("C:") + f[0].trimmed().toUpper(), f[2]);
                out.insert(QStringLiteral("D:") + f[1].trimmed().toUpper(), f[2]);
            }
        return out;
    }();
    return values;
}

} // namespace

systune::systune(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("systune"));
    setWindowTitle(QStringLiteral("System Tuning..."));
    Label1 = named(new QLabel(QStringLiteral("System Tunning"), this), "Label1");
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Label1->setFont(big);
    DataGrid1 = named(new ui::FlexGrid(this), "DataGrid1");
    ui::setTypedKeyReplaces(DataGrid1, true);   // a typed value replaces the setting's
    DataGrid1->setToolTip(QStringLiteral("System Tuning"));
    Text1 = named(new QLineEdit(this), "Text1");
    fnd = named(new QPushButton(QStringLiteral("&Find"), this), "fnd");
    nxt = named(new QPushButton(QStringLiteral("&Next"), this), "nxt");
    ok = named(new QPushButton(QStringLiteral("&OK"), this), "ok");
    Command1 = named(new QPushButton(QStringLiteral("Export"), this), "Command1");
    Label2 = named(new QLabel(QStringLiteral(
                       "This option gives you the setting for system tunning variables. Do use this option there are "
                       "two buttons placed in the right bottom. Key in the value which you intend to set the tunning "
                       "for and the press Find/Next button to locate for that value. Once found you can set the "
                       "tunning values to the required. "),
                              this),
                   "Label2");
    Label2->setWordWrap(true);
    Label3 = named(new QLabel(QStringLiteral("CAUTION. ONLY SET THE TUNNING VARIABLE WITH CONSULTATION WITH YOUR VENDOR."),
                              this),
                   "Label3");
    Label3->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));

    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(DataGrid1, 1);
    box->addWidget(Label2);
    box->addWidget(Label3);
    auto* row = new QHBoxLayout;
    row->addWidget(Text1, 1);
    row->addWidget(fnd);
    row->addWidget(nxt);
    row->addWidget(Command1);
    row->addWidget(ok);
    box->addLayout(row);
    resize(900, 600);

    // The column is asked for at each call, not fixed here, because the recordset that decides the
    // layout is attached only in loadOnce. An empty result means the cell takes no editor.
    DataGrid1->setEditorFor([this](int r, int c) -> std::optional<ui::FlexGrid::EditorKind> {
        if (r >= DataGrid1->fixedRows() && c == valueCol())
            return ui::FlexGrid::EditorKind::Text;
        return std::nullopt;
    });
    // Down the value column: the next row's value is the next to change.
    DataGrid1->setNextCell([this](int r, int c, bool forward) {
        const int next = forward ? r + 1 : r - 1;
        // At either end the same cell is returned, so the cursor stays. With one heading row and
        // five rows in all, going back from row 1 or forward from row 4 moves nowhere.
        if (next < DataGrid1->fixedRows() || next >= DataGrid1->rows())
            return std::pair<int, int>(r, c);
        return std::pair<int, int>(next, c);
    });
    // checkValue answers through its text and cancel references, so it must run as a direct call
    // within the signal.
    connect(DataGrid1, &ui::FlexGrid::ValidateEdit, this, &systune::checkValue);
    // A value changed is kept until OK; Esc or the close box write nothing.
    connect(DataGrid1, &ui::FlexGrid::CellEdited, this, [this](int row, int) {
        // A row is listed once however often it is edited, since the write takes the value the
        // grid holds at that time. The numbers are grid rows, so the rows must not be reordered
        // while changes wait.
        if (!m_changed.contains(row))
            m_changed << row;
    });
    connect(fnd, &QPushButton::clicked, this, &systune::fnd_Click);
    connect(nxt, &QPushButton::clicked, this, &systune::nxt_Click);
    connect(ok, &QPushButton::clicked, this, &systune::ok_Click);
    connect(Command1, &QPushButton::clicked, this, &systune::Command1_Click);
    setTabOrder(Text1, fnd);
    setTabOrder(fnd, nxt);
    setTabOrder(nxt, DataGrid1);
}

void systune::showEvent(QShowEvent* event)
{
    ui::VqForm::showEvent(event);
    setFocusTo(Text1);
}

void systune::loadOnce()
{
    DataGrid1->setFixedCols(0);
    DataGrid1->setFixedRows(1);
    // Without an open recordset the grid is left with its heading row and two columns, and there
    // is nothing to edit.
    if (rsx && rsx->isOpen()) {
        DataGrid1->setDataSource(*rsx);
    } else {
        DataGrid1->setRows(1);
        DataGrid1->setCols(2);
    }
    if (DataGrid1->cols() == 3) {
        DataGrid1->setColWidth(0, 1200);
        DataGrid1->setColWidth(1, 4000);
        DataGrid1->setColWidth(2, 3000);
    } else {
        DataGrid1->setColWidth(0, 4000);
        DataGrid1->setColWidth(1, 3000);
    }
    // Row 0 is the heading, so a cell is selected only when there is at least one setting.
    if (DataGrid1->rows() > 1)
        DataGrid1->setRowCol(1, valueCol());
}

int systune::valueCol() const
{
    // Any column count other than three is treated as the caption and value layout.
    return DataGrid1->cols() == 3 ? 2 : 1;
}

// The first column is the code in the three-column layout and the caption in the other, hence the
// two prefixes. A setting missing from the defaults is no figure setting and takes any text.
bool systune::isFigureSetting(int row) const
{
    const QString key = DataGrid1->cols() == 3 ? QStringLiteral("C:") + DataGrid1->textMatrix(row, 0).trimmed().toUpper()
                                               : QStringLiteral("D:") + DataGrid1->textMatrix(row, 0).trimmed().toUpper();
    const auto it = defaultValues().constFind(key);
    return it != defaultValues().cend() && ui::readsAsFigure(*it);
}

void systune::checkValue(int row, int col, QString& text, bool& cancel)
{
    // An unchanged text passes untested, so an old value that is no figure can be stepped through
    // without being refused.
    if (col != valueCol() || !isFigureSetting(row) || text == DataGrid1->textMatrix(row, col))
        return;
    // The new text goes back through the reference and is what the grid will hold. Up to 15 digits
    // are kept and closing zeros dropped, so a figure of 2.50 becomes 2.5.
    if (const auto figure = ui::typedFigure(text)) {
        // Kept as the figure read, never as typed ("1,250", a pasted line break).
        text = QString::number(*figure, 'g', 15);
        return;
    }
    // When figureRefusal has no wording of its own, the message names the setting by its caption,
    // which stands just left of the value in both layouts.
    QString refusal = ui::figureRefusal(text);
    if (refusal.isEmpty())
        refusal = QStringLiteral("'") + DataGrid1->textMatrix(row, valueCol() - 1).trimmed()
                  + QStringLiteral("' takes a figure");
    ui::dialogs().msgBox(refusal, ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
    cancel = true;
}

bool systune::writeChanged()
{
    while (!m_changed.isEmpty() && rsx) {
        // A row leaves the list only once it is written. With rows 3, 7 and 9 changed and 7
        // failing, 7 and 9 remain, and the next OK starts again at 7.
        if (!controls::writeCellBack(*DataGrid1, *rsx, m_changed.first(), valueCol()))
            return false;
        m_changed.removeFirst();
    }
    m_changed.clear();
    return true;
}

bool systune::rowMatches(int row) const
{
    // An empty search text is contained in every text, so it matches the first row having any cell
    // filled. The value column is searched as well as code and caption.
    const QString wanted = Text1->text().toUpper();
    const int tested = DataGrid1->cols() == 3 ? 3 : 2;
    for (int c = 0; c < tested; ++c) {
        const QString cell = DataGrid1->textMatrix(row, c);
        if (!cell.isEmpty() && cell.toUpper().contains(wanted))
            return true;
    }
    return false;
}

void systune::search(int fromRow)
{
    // Runs down to the last row and does not start over from the top. When nothing matches, the
    // selected cell stays where it was.
    for (int r = fromRow; r < DataGrid1->rows(); ++r)
        if (rowMatches(r)) {
            DataGrid1->setRowCol(r, valueCol());
            DataGrid1->setTopRow(r);
            // The value found is the one to type.
            setFocusTo(DataGrid1->view());
            return;
        }
    ui::dialogs().msgBox(QStringLiteral("Value not found"));
}

void systune::fnd_Click()
{
    // A value still being typed is committed first, so the search sees it; if it is refused, the
    // search does not start and the editor keeps the user.
    if (DataGrid1->activeEditor() && !DataGrid1->commitEdit())
        return;
    search(DataGrid1->fixedRows());
}

void systune::nxt_Click()
{
    if (DataGrid1->activeEditor() && !DataGrid1->commitEdit())
        return;
    // Starts below the selected row, and never above the first setting. With one heading row, row
    // 4 leads to 5, while row 0 or -1 leads to 1.
    search(qMax(DataGrid1->row(), DataGrid1->fixedRows() - 1) + 1);
}

void systune::ok_Click()
{
    // accept() calls done(Accepted), where the writing is.
    accept();
}

void systune::done(int result)
{
    // OK commits a value still being typed and writes the values changed;
    // Esc or the close box leave every setting as it was.
    if (result == QDialog::Accepted) {
        // Returning before the base done() keeps the dialog open, so a refused value or a failed
        // write can be put right and OK pressed again.
        if (DataGrid1->activeEditor() && !DataGrid1->commitEdit())
            return;
        if (!writeChanged())
            return;
    } else {
        // The base class is reached only after the editor is dropped and the list is empty, so no
        // change is left waiting.
        DataGrid1->cancelEdit();
        m_changed.clear();
    }
    ui::VqForm::done(result);
}

void systune::Command1_Click()
{
    // A refused value in an open editor stops the export before it begins.
    if (DataGrid1->activeEditor() && !DataGrid1->commitEdit())
        return;
    settingsxml::exportSettings(QStringLiteral("storeSystun"));
}
