/*
 * Builds the designer's dialogs and carries what the clerk enters between their boxes and the
 * working copy, which the sheet, query and element dialogs share by reference. Members such as
 * lcode, mcode, code and cval are the input: they must be set before the dialog is shown or
 * filled, and results such as chosenTable, outTop or cval are read back once it is accepted. The
 * sheet and element dialogs save by replacement: they take what they need from the old row, remove
 * every row under that code and append a new one. The query dialog changes its sheet in place, and
 * the alignment dialog touches only its own string.
 */
#include "labels/designerdialogs.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "labels/tagforms.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace labels {

// ---- working copy ----

LabelSheet* WorkingCopy::sheet(const QString& code)
{
    // Codes match without regard to case or outer blanks, so " ab1" finds "AB1"; with duplicates
    // the first row wins. The pointer leads into the list itself, so it must not be used after a
    // sheet is added or removed.
    for (LabelSheet& s : sheets)
        if (s.code.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return &s;
    // A null result is an ordinary answer, for a code not saved yet, and the callers here test for
    // it.
    return nullptr;
}

// Finds an element by both codes, since the same element code may stand under several sheets. The
// pointer is into the list and lasts only until the list next changes, which is why the save
// methods copy the row before they remove it.
LabelElement* WorkingCopy::element(const QString& mcode, const QString& code)
{
    for (auto& [m, e] : elements)
        if (m.trimmed().compare(mcode.trimmed(), Qt::CaseInsensitive) == 0
            && e.code.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

void WorkingCopy::removeElement(const QString& mcode, const QString& code)
{
    // Runs from the end because removeAt shifts the later rows down: going forward, the row after
    // a removed one would be skipped. Duplicates of the code all go, and a code that is not there
    // changes nothing.
    for (qsizetype i = elements.size() - 1; i >= 0; --i)
        if (elements[i].first.trimmed().compare(mcode.trimmed(), Qt::CaseInsensitive) == 0
            && elements[i].second.code.trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            elements.removeAt(i);
}

QList<LabelElement> WorkingCopy::elementsOf(const QString& mcode) const
{
    // These are copies in list order, so changing one does not change the working copy. A replaced
    // element is appended again and therefore comes last here.
    QList<LabelElement> out;
    for (const auto& [m, e] : elements)
        if (m.trimmed().compare(mcode.trimmed(), Qt::CaseInsensitive) == 0)
            out << e;
    return out;
}

namespace {

// Starts at 0 so that an untouched box reads as a number. The default of two decimals also applies
// to the count boxes of the sheet dialog, whose save therefore rounds them.
controls::zuTextBox* numberBox(QWidget* parent, const char* name, int decimals = 2)
{
    auto* b = new controls::zuTextBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setNumeric(true, decimals);
    b->setText(QStringLiteral("0"));
    return b;
}

// Fills two grid columns, the caption in col and the box in col + 1, so a second block beside the
// first starts at column 2. The buddy link lets the caption's & shortcut put the focus in the box,
// and the box must already have a parent, which the caption shares.
void addRow(QGridLayout* g, int row, int col, const QString& caption, QWidget* box)
{
    auto* l = new QLabel(caption, box->parentWidget());
    l->setBuddy(box);
    g->addWidget(l, row, col);
    g->addWidget(box, row, col + 1);
}

// Fifteen significant digits hide binary noise and drop trailing zeros: 0.1 + 0.2 shows as 0.3,
// and 2.50 as 2.5.
QString plain(double v)
{
    return QString::number(v, 'g', 15);
}

// Escape closes the dialog; Enter in a text box moves on as Tab does.
bool dialogKey(ui::VqForm& form, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        form.reject();
        return true;
    }
    // With the focus on a button, a check box or nothing, the cast gives null and Enter goes on to
    // the base form's handling.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        common::enterAsTab(form.runtime(), 13);
        return true;
    }
    return false;
}

} // namespace

// ---- sheet ----

newadd::newadd(WorkingCopy& work, QWidget* parent)
    : ui::VqForm(parent)
    , m_work(work)
{
    setObjectName(QStringLiteral("newadd"));
    setWindowTitle(QStringLiteral("Add New Label"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    lmcode = new QLineEdit(this);
    lmcode->setObjectName(QStringLiteral("lmcode"));
    lmcode->setMaxLength(30);
    lmname = new QLineEdit(this);
    lmname->setObjectName(QStringLiteral("lmname"));
    lmname->setMaxLength(30);
    Label11 = new QLabel(QStringLiteral("Enter &Code ::"), this);
    Label11->setBuddy(lmcode);
    top->addWidget(Label11, 0, 0);
    top->addWidget(lmcode, 0, 1);
    addRow(top, 1, 0, QStringLiteral("Enter &Name ::"), lmname);
    v->addLayout(top);
    auto* frame = new QGroupBox(QStringLiteral("Label Parameters In Inches  ::"), this);
    auto* g = new QGridLayout(frame);
    ltopmargin = numberBox(frame, "ltopmargin");
    lsidemargin = numberBox(frame, "lsidemargin");
    lhorzpitch = numberBox(frame, "lhorzpitch");
    lvertpitch = numberBox(frame, "lvertpitch");
    lwidth = numberBox(frame, "lwidth");
    lheight = numberBox(frame, "lheight");
    lnbacross = numberBox(frame, "lnbacross");
    lNbDown = numberBox(frame, "lNbDown");
    addRow(g, 0, 0, QStringLiteral("&Top Margin:"), ltopmargin);
    addRow(g, 1, 0, QStringLiteral("Side &Margin:"), lsidemargin);
    addRow(g, 2, 0, QStringLiteral("&Horizontal Pitch:"), lhorzpitch);
    addRow(g, 3, 0, QStringLiteral("&Vertical Pitch:"), lvertpitch);
    addRow(g, 0, 2, QStringLiteral("Label &Width:"), lwidth);
    addRow(g, 1, 2, QStringLiteral("Label H&eight:"), lheight);
    addRow(g, 2, 2, QStringLiteral("Number &Across:"), lnbacross);
    addRow(g, 3, 2, QStringLiteral("Number &Down:"), lNbDown);
    v->addWidget(frame);
    auto* low = new QGridLayout;
    zunumlabel = numberBox(this, "zunumlabel");
    chkDraft = new QCheckBox(QStringLiteral("Dra&ft Mode Printing"), this);
    chkDraft->setObjectName(QStringLiteral("chkDraft"));
    cmbfont = new QComboBox(this);
    cmbfont->setObjectName(QStringLiteral("cmbfont"));
    cmbfont->addItems({QStringLiteral("Normal"), QStringLiteral("Little Compress"), QStringLiteral("Compress"),
                       QStringLiteral("Super Compress")});
    // Nothing is chosen for a new sheet; if it stays so, the save stores font 0, the first entry.
    cmbfont->setCurrentIndex(-1);
    addRow(low, 0, 0, QStringLiteral("No. of &Lables to Print"), zunumlabel);
    low->addWidget(chkDraft, 1, 0, 1, 2);
    addRow(low, 2, 0, QStringLiteral("F&ont to be Used in Draft Mode"), cmbfont);
    v->addLayout(low);
    auto* buttons = new QHBoxLayout;
    savecomm = new QPushButton(QStringLiteral("&Save"), this);
    savecomm->setObjectName(QStringLiteral("savecomm"));
    exitcomm = new QPushButton(QStringLiteral("E&xit"), this);
    exitcomm->setObjectName(QStringLiteral("exitcomm"));
    buttons->addStretch();
    buttons->addWidget(savecomm);
    buttons->addWidget(exitcomm);
    v->addLayout(buttons);
    // The order is set link by link, each call starting from the box the one before ended on. It
    // runs down the left column of figures, then the right, and on to the draft settings; a new
    // box has to be spliced into this chain.
    setTabOrder(lmcode, lmname);
    setTabOrder(lmname, ltopmargin);
    setTabOrder(ltopmargin, lsidemargin);
    setTabOrder(lsidemargin, lhorzpitch);
    setTabOrder(lhorzpitch, lvertpitch);
    setTabOrder(lvertpitch, lwidth);
    setTabOrder(lwidth, lheight);
    setTabOrder(lheight, lnbacross);
    setTabOrder(lnbacross, lNbDown);
    setTabOrder(lNbDown, zunumlabel);
    setTabOrder(zunumlabel, chkDraft);
    setTabOrder(chkDraft, cmbfont);
    setTabOrder(cmbfont, savecomm);
    setTabOrder(savecomm, exitcomm);
    connect(savecomm, &QPushButton::clicked, this, &newadd::save);
    // Exit leaves without saving: it checks nothing first, so a figure box
    // holding a refused text (said once) never keeps the clerk in.
    runtime().setCausesValidation(exitcomm, false);
    connect(exitcomm, &QPushButton::clicked, this, &QDialog::reject);
}

// lcode must be set before this call, or the boxes keep their starting values. The hidden code box
// plays no part in the save, which prefers lcode.
void newadd::editing()
{
    Label11->hide();
    lmcode->hide();
    upformdata();
}

void newadd::upformdata()
{
    if (lcode.trimmed().isEmpty())
        return;
    // An unknown code leaves the boxes as they are, without a message.
    const LabelSheet* s = m_work.sheet(lcode);
    if (!s)
        return;
    lmname->setText(s->name);
    ltopmargin->setText(plain(s->topmargin));
    lsidemargin->setText(plain(s->leftMargin));
    lhorzpitch->setText(plain(s->horzdiff));
    lvertpitch->setText(plain(s->vertdiff));
    lwidth->setText(plain(s->width));
    lheight->setText(plain(s->height));
    lnbacross->setText(plain(s->horzlnum));
    lNbDown->setText(plain(s->vertlnum));
    zunumlabel->setText(plain(s->numlabel));
    // Only the value 1 counts as draft mode; any other number shows unticked and is stored as 0 by
    // the next save.
    chkDraft->setChecked(s->draftmode == 1);
    // A stored font outside the four entries, say 7, is shown as the first one, and a save then
    // writes 0 in its place.
    cmbfont->setCurrentIndex(s->draftmodefont >= 0 && s->draftmodefont <= 3 ? s->draftmodefont : 0);
}

void newadd::save()
{
    // A set lcode wins over the typed code, so an open sheet cannot be renamed here. Only when
    // lcode is blank does the box decide.
    const QString code = lcode.trimmed().isEmpty() ? lmcode->text().trimmed() : lcode.trimmed();
    if (code.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter the code of the label"));
        setFocusTo(lmcode);
        return;
    }
    // The counts are whole numbers though their boxes take decimals. In the default rounding mode
    // halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    auto whole = [](controls::zuTextBox* b) { return int(std::nearbyint(b->keptValue())); };
    LabelSheet s;
    if (const LabelSheet* old = m_work.sheet(code)) {
        // The data query and the data table stay with the sheet.
        s.lquery = old->lquery;
        s.tablename = old->tablename;
    }
    // This has to follow the copying above, since old points into this list. Entering a code that
    // is already in use replaces that sheet without asking, while the elements under the code
    // stay, as they are held in a separate list.
    m_work.sheets.removeIf([&](const LabelSheet& x) { return x.code.trimmed().compare(code, Qt::CaseInsensitive) == 0; });
    s.code = code;
    s.name = lmname->text();
    s.numlabel = whole(zunumlabel);
    s.topmargin = ltopmargin->keptValue();
    s.leftMargin = lsidemargin->keptValue();
    s.horzdiff = lhorzpitch->keptValue();
    s.vertdiff = lvertpitch->keptValue();
    s.width = lwidth->keptValue();
    s.height = lheight->keptValue();
    s.horzlnum = whole(lnbacross);
    s.vertlnum = whole(lNbDown);
    s.draftmode = chkDraft->isChecked() ? 1 : 0;
    // Comes from the dialog's own member and not from the old sheet, so the caller has to fill it
    // before the save if the setting is to be kept.
    s.labeldraftSett = labeldraftSett;
    // currentIndex is -1 when no font was chosen; that is stored as 0.
    s.draftmodefont = std::max(0, cmbfont->currentIndex());
    m_work.sheets << s;
    // Hands the code to the caller, who needs it after a new sheet, where lcode was blank until
    // now.
    lcode = code;
    accept();
}

bool newadd::formKeyDown(QKeyEvent* e)
{
    return dialogKey(*this, e) || ui::VqForm::formKeyDown(e);
}

// ---- data query ----

newdata::newdata(WorkingCopy& work, QWidget* parent)
    : ui::VqForm(parent)
    , m_work(work)
{
    setObjectName(QStringLiteral("newdata"));
    setWindowTitle(QStringLiteral("Select Table"));
    auto* g = new QGridLayout(this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // A name can be typed as well as picked, so the text is checked against the database on the
    // way out.
    Combo1->setEditable(true);
    // Without a connection the list stays empty, and then only a typed query can be accepted.
    if (gDbConnection) {
        ensureTagView();
        Combo1->addItems(gDbConnection->tableNames());
        if (gDbConnection->tableExists(QStringLiteral("ViewStoreItemTag")))
            Combo1->addItem(QStringLiteral("ViewStoreItemTag"));
    }
    // Qt selects the first item when an empty combo box is filled. Clearing that keeps a table
    // from being taken merely because it heads the list.
    Combo1->setCurrentIndex(-1);
    auto* l1 = new QLabel(QStringLiteral("&Select Table ::"), this);
    l1->setBuddy(Combo1);
    Label2 = new QLabel(QStringLiteral("Enter &Query ::"), this);
    lquery = new QPlainTextEdit(this);
    lquery->setObjectName(QStringLiteral("lquery"));
    // Tab moves to the next control instead of going into the query text.
    lquery->setTabChangesFocus(true);
    Label2->setBuddy(lquery);
    Label2->hide();
    lquery->hide();
    Command1 = new QPushButton(QStringLiteral("&Advance Query"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("E&xit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    g->addWidget(l1, 0, 0);
    g->addWidget(Combo1, 0, 1);
    g->addWidget(Label2, 1, 0);
    g->addWidget(lquery, 1, 1);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(Command1);
    h->addWidget(Command2);
    g->addLayout(h, 2, 0, 1, 2);
    resize(520, 300);
    connect(Command1, &QPushButton::clicked, this, [this] {
        Label2->show();
        lquery->show();
        setFocusTo(lquery);
    });
    // Despite its caption this button writes the query and accepts; Escape is the way out that
    // changes nothing.
    connect(Command2, &QPushButton::clicked, this, &newdata::exitAndWrite);
}

void newdata::exitAndWrite()
{
    QString query;
    // Cleared on each attempt, so a typed query never reports a table left over from before.
    chosenTable.clear();
    // Query text takes precedence over the table box, which is then not looked at. A text of
    // blanks alone counts as none.
    if (!lquery->toPlainText().trimmed().isEmpty()) {
        query = lquery->toPlainText() + QLatin1Char(' ');
        if (!isSelectStatement(query)) {
            ui::dialogs().msgBox(QStringLiteral("The query must be a SELECT statement"));
            setFocusTo(lquery);
            return;
        }
    } else {
        // Only a table the database has, named as an identifier, makes the query.
        const QString typed = Combo1->currentText().trimmed();
        const QString table = typed;
        // The order matters: the connection is tested before it is used, and the name must pass as
        // an identifier before the database is asked. The name is joined into the SQL text below
        // as it stands, so this test has to stay in front of it.
        if (!gDbConnection || !common::isIdentifier(typed) || !gDbConnection->tableExists(typed)) {
            ui::dialogs().msgBox(QStringLiteral("There is no table ") + typed + QStringLiteral(" in the database"));
            setFocusTo(Combo1);
            return;
        }
        query = QStringLiteral("select * from  ") + table;
        chosenTable = table;
    }
    // If no sheet has this mcode the query is dropped, yet the dialog still accepts and
    // chosenTable keeps its value. The sheet's tablename is not set here; the table goes back
    // through chosenTable.
    if (LabelSheet* s = m_work.sheet(mcode))
        s->lquery = query;
    accept();
}

bool newdata::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

// ---- element dialogs ----

elementDialog::elementDialog(WorkingCopy& work, const QString& captionLabel, const QString& blankMessage, QWidget* parent)
    : ui::VqForm(parent)
    , m_work(work)
{
    auto* v = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    lcaption = new QLineEdit(this);
    lcaption->setObjectName(QStringLiteral("lcaption"));
    addRow(top, 0, 0, captionLabel, lcaption);
    v->addLayout(top);
    auto* frame = new QGroupBox(QStringLiteral("Label Parameters In Inches ::"), this);
    auto* g = new QGridLayout(frame);
    // Three decimals, because at 1440 twips to the inch one step of 0.001 is about 1.4 twips,
    // whereas a step of 0.01 would be over 14.
    ltop = numberBox(frame, "ltop", 3);
    lleft = numberBox(frame, "lleft", 3);
    lwidth = numberBox(frame, "lwidth", 3);
    lheight = numberBox(frame, "lheight", 3);
    addRow(g, 0, 0, QStringLiteral("Label &Top ::"), ltop);
    addRow(g, 1, 0, QStringLiteral("Label &Left ::"), lleft);
    addRow(g, 2, 0, QStringLiteral("Label &Width:"), lwidth);
    addRow(g, 3, 0, QStringLiteral("Label &Height:"), lheight);
    v->addWidget(frame);
    auto* low = new QGridLayout;
    tnochar = numberBox(this, "tnochar", 0);
    // The font is chosen in the font dialog, never typed: the box shows its choice.
    ftext = new QLineEdit(this);
    ftext->setObjectName(QStringLiteral("ftext"));
    ftext->setReadOnly(true);
    addRow(low, 0, 0, QStringLiteral("Number Of &Characters To Print ::"), tnochar);
    addRow(low, 1, 0, QStringLiteral("&Font ::"), ftext);
    v->addLayout(low);
    auto* h = new QHBoxLayout;
    exitcomm = new QPushButton(QStringLiteral("E&xit"), this);
    exitcomm->setObjectName(QStringLiteral("exitcomm"));
    h->addStretch();
    h->addWidget(exitcomm);
    v->addLayout(h);
    setTabOrder(lcaption, ltop);
    setTabOrder(ltop, lleft);
    setTabOrder(lleft, lwidth);
    setTabOrder(lwidth, lheight);
    setTabOrder(lheight, tnochar);
    setTabOrder(tnochar, ftext);
    setTabOrder(ftext, exitcomm);
    // Setting cancel refuses the entry. The message comes from the derived dialog, as the same box
    // holds a caption in one and a field name in the other.
    onValidate(lcaption, [this, blankMessage](bool& cancel) {
        if (lcaption->text().trimmed().isEmpty()) {
            ui::dialogs().msgBox(blankMessage);
            cancel = true;
        }
    });
    // Compares in twips and tests the left edge alone, not left plus width. With the default width
    // of 5000, 3.437 inches gives 4999.28 and passes, while 3.438 gives 5000.72 and is refused.
    // MAINLABWID is read when the check runs, so it may be set after construction.
    onValidate(lleft, [this](bool& cancel) {
        if (lleft->keptValue() * 1440 + 50 > MAINLABWID) {
            ui::dialogs().msgBox(QStringLiteral("WIDTH CANNOT BE GREATER THAN MAIN LABEL WIDTH"));
            cancel = true;
        }
    });
    // The same test for the top edge against MAINLABHT; the element's own height is not added.
    onValidate(ltop, [this](bool& cancel) {
        if (ltop->keptValue() * 1440 + 50 > MAINLABHT) {
            ui::dialogs().msgBox(QStringLiteral("TOP CANNOT BE GREATER THAN MAIN LABEL HEIGHT"));
            cancel = true;
        }
    });
    // Reaching the box is what opens the font dialog, each time it gets the focus. The text has
    // the form "family`  size", and takeGeometry splits it at the same backquote, so both must
    // change together.
    onGotFocus(ftext, [this] {
        const QString name = common::getToken(1, ftext->text(), QStringLiteral("`")).trimmed();
        const double size = common::toDouble(common::getToken(2, ftext->text(), QStringLiteral("`")));
        QFont start(name.isEmpty() ? QStringLiteral("ARial") : name);
        // Falls back to 10 points when there is no name or no usable size, as Qt does not accept a
        // point size of zero or less.
        start.setPointSizeF(name.isEmpty() || size <= 0 ? 10 : size);
        // Cancelling keeps the starting font, which is still written to the box, so after one
        // visit the box is no longer empty.
        const QFont f = ui::dialogs().chooseFont(start).value_or(start);
        ftext->setText(f.family() + QStringLiteral("`  ") + QString::number(f.pointSizeF()));
    });
    // The save comes before accept so that the out values and the saved flag are ready when the
    // caller goes on. Escape skips all of it and leaves saved false.
    connect(exitcomm, &QPushButton::clicked, this, [this] {
        save();
        saved = true;
        accept();
    });
}

void elementDialog::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    // Filled on the first show rather than in the constructor, because the codes are set after
    // construction and load is pure virtual there. The flag keeps a later show from overwriting
    // what was typed.
    if (m_loaded)
        return;
    m_loaded = true;
    load();
    setFocusTo(lcaption);
}

void elementDialog::fillGeometry(const LabelElement& e)
{
    // Fixed at the three decimals the boxes take: 0.5 shows as 0.500 and 1.23456 as 1.235.
    auto three = [](double v) { return QString::number(v, 'f', 3); };
    ltop->setText(three(e.top));
    lleft->setText(three(e.left));
    lwidth->setText(three(e.width));
    lheight->setText(three(e.height));
}

void elementDialog::takeGeometry(LabelElement& e)
{
    // Each figure goes both to the row and to the out members, so the caller can place the element
    // without looking it up again.
    e.top = outTop = ltop->keptValue();
    e.left = outLeft = lleft->keptValue();
    e.width = outWidth = lwidth->keptValue();
    e.height = outHeight = lheight->keptValue();
    const QString font = ftext->text();
    e.fontname = common::getToken(1, font, QStringLiteral("`")).trimmed();
    // Sizes are stored whole, so a chosen 10.5 is kept as 10 under the default rounding to even.
    e.fontsize = int(std::nearbyint(common::toDouble(common::getToken(2, font, QStringLiteral("`")))));
    e.nochar = int(std::nearbyint(tnochar->keptValue()));
}

bool elementDialog::formKeyDown(QKeyEvent* e)
{
    return dialogKey(*this, e) || ui::VqForm::formKeyDown(e);
}

newmini::newmini(WorkingCopy& work, QWidget* parent)
    : elementDialog(work, QStringLiteral("C&aption ::"), QStringLiteral("Caption cannot be empty"), parent)
{
    setObjectName(QStringLiteral("newmini"));
    setWindowTitle(QStringLiteral("Mini Entry"));
}

void newmini::load()
{
    const LabelElement* e = m_work.element(mcode, code);
    if (!e)
        return;
    // The text may be in either member, as the save puts it in scaption for type L and in tag for
    // other types; a filled scaption is shown first.
    lcaption->setText(e->scaption.trimmed().isEmpty() ? e->tag.trimmed() : e->scaption);
    fillGeometry(*e);
    tnochar->setText(QString::number(e->nochar));
}

void newmini::save()
{
    LabelElement e;
    // Starting from the old row keeps the members this dialog does not show. The copy must be made
    // before the removal, which invalidates the pointer.
    if (const LabelElement* old = m_work.element(mcode, code))
        e = *old;
    m_work.removeElement(mcode, code);
    e.code = code.trimmed();
    e.type = mtype;
    // For type L, scaption holds fixed text and tag a field name. Clearing the tag here marks the
    // row as text; newfield's save does the reverse.
    if (mtype.trimmed().toUpper() == QLatin1String("L")) {
        e.scaption = lcaption->text();
        e.tag.clear();
    } else {
        e.tag = lcaption->text().trimmed();
    }
    // The caller gets the caption as typed, outer blanks included, even where the stored tag is
    // trimmed.
    mcap = lcaption->text();
    takeGeometry(e);
    m_work.elements << qMakePair(mcode.trimmed(), e);
}

newfield::newfield(WorkingCopy& work, QWidget* parent)
    : elementDialog(work, QStringLiteral("Field &Name ::"), QStringLiteral("Field name cannot be empty"), parent)
{
    setObjectName(QStringLiteral("newfield"));
    setWindowTitle(QStringLiteral("Field Details"));
}

void newfield::load()
{
    if (const LabelElement* e = m_work.element(mcode, code)) {
        lcaption->setText(e->tag);
        fillGeometry(*e);
        // A count of zero or less is offered as 30, and the save then stores 30 unless it is
        // changed.
        tnochar->setText(QString::number(e->nochar > 0 ? e->nochar : 30));
    }
    // Gives the save a font to split even if the font box is never visited.
    if (ftext->text().trimmed().isEmpty())
        ftext->setText(QStringLiteral("ARial`  10"));
}

void newfield::save()
{
    LabelElement e;
    if (const LabelElement* old = m_work.element(mcode, code))
        e = *old;
    m_work.removeElement(mcode, code);
    e.code = code.trimmed();
    e.type = QStringLiteral("L");
    // A field has its name in tag and no scaption, which tells it apart from a text row of the
    // same type L.
    e.scaption.clear();
    e.tag = lcaption->text().trimmed();
    // The bar width and symbol taken over from the old row are cleared, so an element saved here
    // is a plain field.
    e.nbarwidth.reset();
    e.symb = 0;
    takeGeometry(e);
    // The caller's caption is the field name after an ampersand: price gives &price.
    fcap = QStringLiteral("&") + e.tag;
    m_work.elements << qMakePair(mcode.trimmed(), e);
}

// ---- alignment of a draft field ----

frmalign::frmalign(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmalign"));
    setWindowTitle(QStringLiteral("Choose Alignment"));
    auto* g = new QGridLayout(this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    zulen = numberBox(this, "zulen", 0);
    addRow(g, 0, 0, QStringLiteral("&Caption"), Text1);
    addRow(g, 1, 0, QStringLiteral("&Length"), zulen);
    g->addWidget(new QLabel(QStringLiteral("(Length include length of caption)"), this), 2, 1);
    auto* frame = new QGroupBox(QStringLiteral("Alignment"), this);
    auto* h = new QHBoxLayout(frame);
    Option1 = new QRadioButton(QStringLiteral("Le&ft"), frame);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("&Right"), frame);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option3 = new QRadioButton(QStringLiteral("C&enter"), frame);
    Option3->setObjectName(QStringLiteral("Option3"));
    Option1->setChecked(true);
    h->addWidget(Option1);
    h->addWidget(Option2);
    h->addWidget(Option3);
    g->addWidget(frame, 3, 0, 1, 2);
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(Command1);
    b->addWidget(Command2);
    g->addLayout(b, 4, 0, 1, 2);
    connect(Command1, &QPushButton::clicked, this, [this] {
        // The result overwrites cval, which is both input and output; Cancel leaves it as the
        // caller set it.
        cval = transform(cval, Text1->text(), zulen->keptValue(),
                         Option2->isChecked() ? 2 : Option3->isChecked() ? 3 : 1);
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// Rewrites every brace in the expression, so several fields in one string all get the same
// caption, length and alignment. For example {name} with caption Item, length 20 and alignment 1
// becomes { &&Item&&name@'20'|r_padl}.
QString frmalign::transform(const QString& cval, const QString& caption, double length, int alignment)
{
    // Zero or a negative length becomes 1, and the cap at 32767 is applied before the cast: 50000
    // gives 32767.
    const int len = length > 0 ? int(std::min(32767.0, std::nearbyint(length))) : 1;
    QString out = cval;
    // A blank caption adds nothing, leaving the opening brace as it was.
    if (!caption.trimmed().isEmpty())
        out.replace(QLatin1Char('{'), QStringLiteral("{ &&") + caption + QStringLiteral("&&"));
    // 2 selects r_padr and 3 r_padc; any other value, not just 1, falls to r_padl.
    const QString fn = alignment == 2 ? QStringLiteral("r_padr") : alignment == 3 ? QStringLiteral("r_padc")
                                                                                 : QStringLiteral("r_padl");
    out.replace(QLatin1Char('}'), QStringLiteral("@'") + QString::number(len) + QStringLiteral("'|") + fn
                                      + QLatin1Char('}'));
    return out;
}

void frmalign::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    // The title waits for the show because cval is still empty while the constructor runs.
    setWindowTitle(QStringLiteral("Setting for ") + cval);
}

bool frmalign::formKeyDown(QKeyEvent* e)
{
    return dialogKey(*this, e) || ui::VqForm::formKeyDown(e);
}

} // namespace labels
