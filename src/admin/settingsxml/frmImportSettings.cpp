/*
 * Lists the tables found in a settings XML file, lets the user mark them and imports the marked
 * ones into the database. Selecting a file fills in the path, loading it fills the grid with every
 * table marked, and markstar changes the marks. Both import buttons run runImport, which reads the
 * file again from the path box and uses the grid for the marked names alone. The two differ in the
 * question asked and in the insertOnly flag passed to settingsxml::importTables.
 */
#include "admin/settingsxml/frmImportSettings.h"

#include "admin/settingsxml/settingsxml.h"
#include "common/dataaccess.h"
#include "common/refusal.h"
#include "platform/db/Connection.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so that a control can be created, named and assigned in
// one expression.
template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

const QString kStar = QStringLiteral("*");

} // namespace

frmImportSettings::frmImportSettings(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmImportSettings"));
    setWindowTitle(QStringLiteral("Import Settings"));
    Label1 = named(new QLabel(QStringLiteral("Settings File Path"), this), "Label1");
    txtPath = named(new QLineEdit(this), "txtPath");
    cmdSelect = named(new QPushButton(QStringLiteral(".."), this), "cmdSelect");
    cmdLoad = named(new QPushButton(QStringLiteral("Load Data"), this), "cmdLoad");
    fgtables = named(new ui::FlexGrid(this), "fgtables");
    cmdSelectAll = named(new QPushButton(QStringLiteral("Select All"), this), "cmdSelectAll");
    cmdDeSelectAll = named(new QPushButton(QStringLiteral("De-Select All"), this), "cmdDeSelectAll");
    cmdImportData = named(new QPushButton(QStringLiteral("Import Selected Data"), this), "cmdImportData");
    CMDiMPORTvq = named(new QPushButton(QStringLiteral("Import Bill in VQ"), this), "CMDiMPORTvq");
    // Hidden until F12 is pressed, see formKeyDown.
    CMDiMPORTvq->setVisible(false);
    lblStatus = named(new QLabel(this), "lblStatus");
    lblStatus->setVisible(false);

    auto* box = new QVBoxLayout(this);
    auto* path = new QHBoxLayout;
    path->addWidget(Label1);
    path->addWidget(txtPath, 1);
    path->addWidget(cmdSelect);
    path->addWidget(cmdLoad);
    box->addLayout(path);
    box->addWidget(fgtables, 1);
    box->addWidget(lblStatus);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdSelectAll, cmdDeSelectAll})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cmdImportData);
    buttons->addWidget(CMDiMPORTvq);
    box->addLayout(buttons);
    resize(640, 480);

    fgtablesLoad();
    connect(cmdSelect, &QPushButton::clicked, this, &frmImportSettings::cmdSelect_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmImportSettings::cmdLoad_Click);
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] { markstar(true, false); });
    connect(cmdDeSelectAll, &QPushButton::clicked, this, [this] { markstar(false, true); });
    connect(cmdImportData, &QPushButton::clicked, this, &frmImportSettings::cmdImportData_Click);
    connect(CMDiMPORTvq, &QPushButton::clicked, this, &frmImportSettings::CMDiMPORTvq_Click);
    connect(fgtables, &ui::FlexGrid::DblClick, this, [this] { markstar(); });
    // key arrives by reference, so the 0 written here goes back to the grid in place of the 13
    // that was handled.
    connect(fgtables, &ui::FlexGrid::KeyDown, this, [this](int& key, int) {
        if (key == 13) {
            markstar();
            key = 0;
        }
    });
}

// Nothing in this class hides the button again, so it stays until the form is closed.
bool frmImportSettings::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12) {
        CMDiMPORTvq->setVisible(true);
        return true;
    }
    return false;
}

// Brings the grid back to a heading and one blank row. The constructor uses it for the empty form
// and loadXMLForTables before each read.
void frmImportSettings::fgtablesLoad()
{
    fgtables->clear();
    fgtables->setRows(2);
    fgtables->setCols(2);
    fgtables->setFixedRows(1);
    fgtables->setFixedCols(0);
    fgtables->setColWidth(0, 900);
    fgtables->setColWidth(1, 6000);
    fgtables->setTextMatrix(0, 0, QStringLiteral("Mark"));
    fgtables->setTextMatrix(0, 1, QStringLiteral("Table"));
}

void frmImportSettings::loadXMLForTables(const QString& strpath)
{
    // The old list goes first, so a file that can't be read leaves an empty grid and no names from
    // the file before it.
    fgtablesLoad();
    QList<settingsxml::Table> tables;
    if (!settingsxml::readSettingsFile(strpath, tables)) {
        ui::dialogs().msgBox(QStringLiteral("XML not in correct format"));
        return;
    }
    // Three tables give four rows, with table i in row i + 1. A file without tables still gets two
    // rows, so that row 1 exists for setRowCol below.
    fgtables->setRows(qMax(2, int(tables.size()) + 1));
    for (int i = 0; i < tables.size(); ++i) {
        fgtables->setTextMatrix(i + 1, 0, kStar);
        fgtables->setTextMatrix(i + 1, 1, tables[i].name);
    }
    fgtables->setRowCol(1, 0);
}

// With all or none it sets every named row, and none wins if both are true. With neither it
// toggles the current row. Rows without a table name, such as the blank one of an empty list, are
// left unmarked.
void frmImportSettings::markstar(bool all, bool none)
{
    const auto named = [this](int r) { return !fgtables->textMatrix(r, 1).trimmed().isEmpty(); };
    if (none || all) {
        for (int r = 1; r < fgtables->rows(); ++r)
            if (named(r))
                fgtables->setTextMatrix(r, 0, none ? QString() : kStar);
        return;
    }
    const int r = fgtables->row();
    if (r >= 1 && named(r))
        fgtables->setTextMatrix(r, 0, fgtables->textMatrix(r, 0).trimmed().isEmpty() ? kStar : QString());
}

void frmImportSettings::cmdSelect_Click()
{
    ui::FileDialogRequest req;
    req.title = QStringLiteral("Search File Expsetting.xml");
    req.filter = QStringLiteral("Xml Files (*.xml)|*.xml|All Files (*.*)|*.*");
    // The name "x" is a placeholder: besideProgram gives a path next to the program, and
    // absolutePath drops the file name, which leaves the folder.
    req.initialDir = QFileInfo(sys::besideProgram(QStringLiteral("x"))).absolutePath();
    // Cancel gives no value and keeps the path. A chosen file changes the path box alone; the grid
    // still shows the old list until Load Data is pressed.
    if (const auto chosen = ui::dialogs().openFile(req))
        txtPath->setText(*chosen);
}

void frmImportSettings::cmdLoad_Click()
{
    const QString path = txtPath->text().trimmed();
    // isFile also turns down a folder or a path that doesn't exist, so the present list is kept in
    // those cases.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ui::dialogs().msgBox(QStringLiteral("Please select the correct file"));
        return;
    }
    loadXMLForTables(path);
}

void frmImportSettings::cmdImportData_Click()
{
    runImport(false, QStringLiteral("Importing data will overwrite all your existing Data for the items you have "
                                    "selected.\r\nAre you sure you want to continue."));
}

void frmImportSettings::CMDiMPORTvq_Click()
{
    runImport(true, QStringLiteral("Importing data will overwrite all your Data for the items you have selected.\r\n"
                                   "Are you sure you want to continue."));
}

// The file is read and checked first, so a refused import asks nothing;
// then every question, before the import starts; then all the marked tables
// go in within one transaction, or none of them.
void frmImportSettings::runImport(bool insertOnly, const QString& question)
{
    // The path box may have changed since the grid was filled. What is imported is the content of
    // the file named there now, matched by table name with the marked rows.
    QList<settingsxml::Table> file;
    if (!settingsxml::readSettingsFile(txtPath->text().trimmed(), file)) {
        ui::dialogs().msgBox(QStringLiteral("XML not in correct format"));
        return;
    }
    db::Connection& conn = common::connectionOr(nullptr);
    // table points into the list file above, so that list must not be changed or go out of scope
    // while marked or chosen is in use. missing holds the fields of the file's table that the
    // target table lacks.
    struct Chosen {
        const settingsxml::Table* table;
        QStringList missing;
    };
    QList<Chosen> marked;
    for (int r = 1; r < fgtables->rows(); ++r) {
        const QString name = fgtables->textMatrix(r, 1).trimmed();
        if (name.isEmpty() || fgtables->textMatrix(r, 0).trimmed().isEmpty())
            continue;
        for (const settingsxml::Table& t : file) {
            // Names match without regard to case or outer blanks. A marked name that the file
            // doesn't contain adds nothing to marked.
            if (t.name.trimmed().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            try {
                marked.push_back({&t, settingsxml::missingColumns(t, conn)});
            } catch (const vb::Error&) {
                ui::dialogs().msgBox(QStringLiteral("Table ") + name
                                     + QStringLiteral(" does not exist in this database; it is not imported"));
            }
        }
    }
    if (marked.isEmpty())
        return;
    try {
        // The values of all marked tables are checked together before the first question, so one
        // bad value ends the import, even if the user would have declined that table later.
        QList<const settingsxml::Table*> all;
        for (const Chosen& c : marked)
            all << c.table;
        settingsxml::checkValues(all, conn);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("Nothing was imported. ") + common::failureText(e), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        return;
    }
    // Any answer but Yes leaves before the database has been changed.
    if (ui::dialogs().msgBox(question, ui::MsgButtons::YesNo, ui::MsgIcon::Question) != ui::MsgResult::Yes)
        return;
    QList<const settingsxml::Table*> chosen;
    QStringList names;
    for (const Chosen& c : marked) {
        bool take = true;
        // One question for each missing field. With two fields missing, No to the first drops the
        // whole table and the second is not asked; the other tables stay in.
        for (const QString& field : c.missing)
            if (ui::dialogs().msgBox(QStringLiteral("Following field ") + field
                                         + QStringLiteral(" doesnot exist in target table ") + c.table->name.trimmed()
                                         + QStringLiteral("\r\nDo you want to continue"),
                                     ui::MsgButtons::YesNo, ui::MsgIcon::Question)
                != ui::MsgResult::Yes) {
                take = false;
                break;
            }
        if (take) {
            chosen << c.table;
            names << c.table->name;
        }
    }
    if (chosen.isEmpty())
        return;
    lblStatus->setText(QStringLiteral("Processing ") + names.join(QStringLiteral(", ")));
    lblStatus->setVisible(true);
    // The import runs in this same call, so the event loop can't paint the label before it ends.
    // repaint draws it at once.
    lblStatus->repaint();
    try {
        // All chosen tables go in one call, which lets the message below say that nothing was
        // imported when it throws.
        settingsxml::importTables(chosen, insertOnly, conn);
    } catch (const vb::Error& e) {
        lblStatus->setVisible(false);
        ui::dialogs().msgBox(QStringLiteral("Nothing was imported. ") + common::failureText(e), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        return;
    }
    lblStatus->setVisible(false);
    // The import has succeeded by now, so each table in names is reported, one box at a time.
    for (const QString& n : names)
        ui::dialogs().msgBox(QStringLiteral("Imported Table ") + n);
}
