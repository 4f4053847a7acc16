/*
 * Implements two RTF editors, the full frmRichtxt and the small frmrichtbox, which take RTF source
 * in a string field and write it back there when the user confirms. In frmRichtxt the constructor
 * only builds and wires widgets; load() later moves the opener's fields into them, triggered by
 * the first window title or the first show. Toolbar buttons and some keys meet in toolbarCommand,
 * which edits through the box's cursor, and selectionChanged then brings the buttons and combos
 * back in line with the text. ok() is the step that writes txtrtf.
 */
#include "controls/richtext/frmRichtxt.h"

#include "common/text.h"
#include "controls/richtext/SpellCheck.h"
#include "controls/zuTextBox.h"
#include "platform/rtf/Rtf.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace controls {

namespace {

// One button of the panel. The index is part of the button's object name and is what insertSpecial
// receives; the numbers have gaps (no 7, 22 or 24), so an entry must be searched for by index, not
// by its place in the table.
struct SpecialChar {
    int index;
    unsigned char code;
    const char* font;
};

// The buttons of the special-character panel: the code in the button's font.
const SpecialChar kSpecials[] = {
    {0, 0xA9, "Arial"},     {1, 0xAE, "Arial"},     {2, 0xB0, "Arial"},     {3, 0xB5, "Arial"},
    {4, 0xD4, "Arial"},     {5, 0x86, "Arial"},     {6, 0xF3, "Arial"},     {8, 0xAF, "Arial"},
    {9, 0xB1, "Arial"},     {10, 0x99, "Arial"},    {11, 0xD6, "Arial"},    {12, 0xE8, "Webdings"},
    {13, 0xD7, "Wingdings"}, {14, 0xD8, "Wingdings"}, {15, 0xD9, "Wingdings"}, {16, 0xDA, "Wingdings"},
    {17, 0xFD, "Wingdings"}, {18, 0xFE, "Wingdings"}, {19, 0xFC, "Wingdings"}, {20, 0xFB, "Wingdings"},
    {21, 0xA3, "Arial"},    {23, 0xA6, "Arial"},    {25, 0xBC, "Arial"},    {26, 0xBD, "Arial"},
    {27, 0xBE, "Arial"},
};

// The codes are Windows-1252 bytes, which differ from Unicode values between 0x80 and 0x9F, so
// they are decoded rather than cast to QChar.
QString charOf(unsigned char code)
{
    QStringDecoder dec("windows-1252");
    const char b = char(code);
    return dec.decode(QByteArrayView(&b, 1));
}

// rtf::write takes a whole document, so the selection is first copied into a temporary one.
QString rtfOfSelection(const QTextCursor& c)
{
    QTextDocument part;
    QTextCursor(&part).insertFragment(c.selection());
    return rtf::write(part);
}

}  // namespace

frmRichtxt::frmRichtxt(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmRichtxt"));
    resize(900, 640);
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    const char* tags[] = {"NEW", "OPEN", "SAVE", "PRINT", "CUT", "COPY", "PASTE", "BOLD",
                          "ITALIC", "UNDER", "LEFT", "CENTER", "RIGHT", "PAINT", "BULLET", "SPELL"};
    for (const char* t : tags) {
        const QString tag = QLatin1String(t);
        // The caption is derived from the tag: "BOLD" shows as "Bold".
        QAction* a = Toolbar1->addAction(tag.left(1) + tag.mid(1).toLower());
        // The object name is the key by which action() finds the button again, so it must stay
        // equal to the tag.
        a->setObjectName(tag);
        a->setData(tag);
        // These buttons show the state at the cursor; selectionChanged sets their check marks.
        if (tag == QLatin1String("BOLD") || tag == QLatin1String("ITALIC") || tag == QLatin1String("UNDER") ||
            tag == QLatin1String("LEFT") || tag == QLatin1String("CENTER") || tag == QLatin1String("RIGHT"))
            a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, tag] { toolbarCommand(tag); });
    }
    fontcombo = new QComboBox(this);
    fontcombo->setObjectName(QStringLiteral("fontcombo"));
    fontcombo->setEditable(true);
    sizecombo = new QComboBox(this);
    sizecombo->setObjectName(QStringLiteral("sizecombo"));
    RTB1 = new QTextEdit(this);
    RTB1->setObjectName(QStringLiteral("RTB1"));
    RTB1->setAcceptRichText(true);

    txtfind = new QLineEdit(this);
    txtfind->setObjectName(QStringLiteral("txtfind"));
    cmdFind = new QPushButton(QStringLiteral("Fin&d Next"), this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    txtreplace = new QLineEdit(this);
    txtreplace->setObjectName(QStringLiteral("txtreplace"));
    cmdreplace = new QPushButton(QStringLiteral("Re&place"), this);
    cmdreplace->setObjectName(QStringLiteral("cmdreplace"));
    // Stays off until txtfind holds text; the textChanged connection below switches it.
    cmdreplace->setEnabled(false);
    Check2 = new QCheckBox(QStringLiteral("Find whole word only"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check1 = new QCheckBox(QStringLiteral("Match Case"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    cmdOK = new QPushButton(QStringLiteral("&OK(F8)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("E&xit(ESC)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdspecial = new QPushButton(QStringLiteral("Special Character(F9)"), this);
    cmdspecial->setObjectName(QStringLiteral("cmdspecial"));

    frmTab = new QGroupBox(QStringLiteral("Tab Settings"), this);
    frmTab->setObjectName(QStringLiteral("frmTab"));
    zuspaces = new zuTextBox(frmTab);
    zuspaces->setObjectName(QStringLiteral("zuspaces"));
    zuspaces->setNumeric(true, 0);
    auto* tl = new QHBoxLayout(frmTab);
    tl->addWidget(new QLabel(QStringLiteral("No. of Spaces"), frmTab));
    tl->addWidget(zuspaces);
    tl->addWidget(new QLabel(QStringLiteral("F5: Hide"), frmTab));
    frmTab->hide();

    // Creates frmAdvance, so it has to run before the layout below takes that panel in.
    buildSpecialPanel();

    frmDetails = new QGroupBox(QStringLiteral("Details"), this);
    frmDetails->setObjectName(QStringLiteral("frmDetails"));
    fg1 = new QTableWidget(0, 2, frmDetails);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->horizontalHeader()->hide();
    fg1->verticalHeader()->hide();
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Detailtxt = new QTextEdit(frmDetails);
    Detailtxt->setObjectName(QStringLiteral("Detailtxt"));
    auto* copyDet = new QPushButton(QStringLiteral("Copy To Main Remark"), frmDetails);
    copyDet->setObjectName(QStringLiteral("Cmdcopydetail"));
    auto* dl = new QHBoxLayout(frmDetails);
    dl->addWidget(fg1);
    dl->addWidget(Detailtxt);
    dl->addWidget(copyDet);
    frmDetails->hide();
    frmUpdate = new QGroupBox(this);
    frmUpdate->setObjectName(QStringLiteral("frmUpdate"));
    cmdUpdate = new QPushButton(QStringLiteral("Update Test Library"), frmUpdate);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    (new QHBoxLayout(frmUpdate))->addWidget(cmdUpdate);
    frmUpdate->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(Toolbar1, 1);
    top->addWidget(fontcombo);
    top->addWidget(sizecombo);
    auto* find = new QGridLayout;
    find->addWidget(txtfind, 0, 0);
    find->addWidget(cmdFind, 0, 1);
    find->addWidget(Check2, 0, 2);
    find->addWidget(txtreplace, 1, 0);
    find->addWidget(cmdreplace, 1, 1);
    find->addWidget(Check1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdspecial);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(RTB1, 1);
    v->addWidget(frmTab);
    v->addWidget(frmAdvance);
    v->addLayout(find);
    v->addWidget(frmDetails);
    v->addWidget(frmUpdate);
    v->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmRichtxt::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // isHidden() reports the panel's own flag, where isVisible() would also be false while the
    // form itself is not on screen.
    connect(cmdspecial, &QPushButton::clicked, this, [this] { frmAdvance->setVisible(frmAdvance->isHidden()); });
    connect(cmdFind, &QPushButton::clicked, this, &frmRichtxt::findNext);
    connect(cmdreplace, &QPushButton::clicked, this, &frmRichtxt::replace);
    connect(txtfind, &QLineEdit::textChanged, this, [this](const QString& t) { cmdreplace->setEnabled(!t.isEmpty()); });
    connect(copyDet, &QPushButton::clicked, this, &frmRichtxt::copyDetail);
    // Both signals are needed: currentCellChanged covers the keyboard, cellClicked a click on the
    // row that is already current, for instance to bring back a detail after Detailtxt was edited.
    connect(fg1, &QTableWidget::currentCellChanged, this, [this] { showSelectedDetail(); });
    connect(fg1, &QTableWidget::cellClicked, this, [this] { showSelectedDetail(); });
    connect(RTB1, &QTextEdit::cursorPositionChanged, this, &frmRichtxt::selectionChanged);
    connect(RTB1, &QTextEdit::selectionChanged, this, &frmRichtxt::selectionChanged);
    // textActivated is sent for the user's choice and not for setEditText, so selectionChanged can
    // show a font name here without reformatting the text.
    connect(fontcombo, &QComboBox::textActivated, this, [this](const QString& name) {
        QTextCharFormat f;
        f.setFontFamilies({name});
        RTB1->mergeCurrentCharFormat(f);
        if (!m_loading)
            RTB1->setFocus();
    });
    connect(sizecombo, &QComboBox::textActivated, this, [this](const QString& size) {
        // Text that is no number converts to 0 and is ignored below.
        const double pt = size.toDouble();
        if (pt > 0) {
            QTextCharFormat f;
            f.setFontPointSize(pt);
            RTB1->mergeCurrentCharFormat(f);
        }
        if (!m_loading)
            RTB1->setFocus();
    });
    // Focus colour of the find and replace buttons.
    for (QPushButton* b : {cmdFind, cmdreplace}) {
        onGotFocus(b, [b] { b->setStyleSheet(QStringLiteral("background-color: rgb(192,255,192)")); });
        onLostFocus(b, [b] { b->setStyleSheet(QString()); });
    }
}

// Lays the buttons out thirteen to a row. The place comes from the running count i and not from
// the index, so gaps in the numbering leave no holes: the 25 entries fill one row of 13 and one of
// 12, and i = 14 lands in row 1, column 1.
void frmRichtxt::buildSpecialPanel()
{
    frmAdvance = new QGroupBox(this);
    frmAdvance->setObjectName(QStringLiteral("frmAdvance"));
    auto* g = new QGridLayout(frmAdvance);
    int i = 0;
    for (const SpecialChar& s : kSpecials) {
        auto* b = new QPushButton(charOf(s.code), frmAdvance);
        b->setObjectName(QStringLiteral("cmdspecialchar_%1").arg(s.index));
        b->setFont(QFont(QLatin1String(s.font)));
        if (s.index == 3)
            b->setToolTip(QStringLiteral("Micro"));
        g->addWidget(b, i / 13, i % 13);
        // A copy for the lambda, which then carries just the number and lets insertSpecial look
        // the entry up again.
        const int index = s.index;
        connect(b, &QPushButton::clicked, this, [this, index] { insertSpecial(index); });
        ++i;
    }
    frmAdvance->hide();
}

// Gives null for a tag that has no button; selectionChanged uses the result unchecked, so the tags
// it asks for must remain in the constructor's list.
QAction* frmRichtxt::action(const QString& tag) const
{
    return Toolbar1->findChild<QAction*>(tag);
}

// Because the first non-empty title runs load(), an opener has to fill txtrtf, the details, maxwid
// and TESTCODE before it sets the caption; values assigned later are not picked up. Later title
// changes, such as the one in openFile, pass through because m_loaded is set by then.
bool frmRichtxt::event(QEvent* e)
{
    // The opener's caption loads the form.
    if (e->type() == QEvent::WindowTitleChange && !m_loaded && !windowTitle().isEmpty())
        load();
    return ui::VqForm::event(e);
}

void frmRichtxt::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    // Covers an opener that never set a title.
    if (!m_loaded)
        load();
    // The focus goes to the text on the first show only, so hiding and showing the form again does
    // not move it.
    if (m_firstActivation) {
        m_firstActivation = false;
        RTB1->setFocus();
    }
}

// Used wherever emptiness matters: RTF source without visible text is still a non-empty string of
// control words.
QString frmRichtxt::plainTextOf(const QString& rtfText)
{
    return rtf::toPlainText(rtfText);
}

// Runs once per form; the title change and the first show may both ask for it, and a second pass
// would overwrite what the user has typed.
void frmRichtxt::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // While this is set, selectionChanged leaves fontcombo alone and the combo handlers do not
    // pull the focus to the box.
    m_loading = true;
    // Details handed over as properties by an opener that names the form.
    for (int i = 0; i < 12; ++i) {
        // Property names count from 1 and the arrays from 0: "det1" goes to det[0], "det12" to
        // det[11]. A property that was not set leaves the field's value in place.
        const QVariant d = property(QStringLiteral("det%1").arg(i + 1).toLatin1().constData());
        const QVariant c = property(QStringLiteral("detcap%1").arg(i + 1).toLatin1().constData());
        if (d.isValid())
            det[size_t(i)] = d.toString();
        if (c.isValid())
            detcap[size_t(i)] = c.toString();
    }
    zuspaces->setText(QStringLiteral("5"));
    fontcombo->clear();
    fontcombo->addItems(QFontDatabase::families());
    // The division is between integers: 2600 / 15 gives a column of 173 pixels.
    fg1->setColumnWidth(0, 2600 / 15);
    // Column 1 carries the RTF source of each detail; showSelectedDetail and copyDetail read it
    // from there.
    fg1->setColumnHidden(1, true);
    sizecombo->clear();
    for (int s = 8; s <= 72; s += 2)
        sizecombo->addItem(QString::number(s));
    // The list runs 8, 10, 12 up to 72, so index 1 is size 10.
    sizecombo->setCurrentIndex(1);
    // Keeps maxwid above 0 and within 2000 to 10200 before it becomes pixels: 12000 is cut to
    // 10200 and gives a box 680 wide, 500 is raised to 2000 and gives 133.
    maxwid = maxwid > 10200 ? 10200 : maxwid <= 2000 ? 2000 : maxwid;
    RTB1->setFixedWidth(int(std::lround(maxwid / 15)));
    rtf::read(txtrtf, *RTB1->document());
    m_loading = false;
    fillDetails();
    // Comes after the document is read and m_loading is cleared, so the name shown at the start is
    // this one, whatever the text uses, until the cursor moves.
    fontcombo->setEditText(QStringLiteral("ARIAL"));
    // One detail with visible text is enough, and so is one entry in colldetcap, even if that
    // entry's text is blank.
    detcapvisible = false;
    for (const QString& d : det)
        if (!plainTextOf(d).trimmed().isEmpty())
            detcapvisible = true;
    if (!colldetcap.empty())
        detcapvisible = true;
    // The detail panel appears only for openers that set the showDetails property; without it the
    // frame stays hidden as built, although fillDetails has filled the list.
    if (property("showDetails").toBool())
        frmDetails->setVisible(detcapvisible);
    if (!TESTCODE.trimmed().isEmpty() && property("showDetails").toBool()) {
        frmUpdate->setVisible(true);
        cmdUpdate->setVisible(true);
    }
}

// Rebuilds the list from the twelve numbered details and then colldetcap, leaving out those
// without visible text. A numbered detail with a blank caption is listed under its number, so
// det[2] shows as "3".
void frmRichtxt::fillDetails()
{
    fg1->setRowCount(0);
    auto addLine = [&](const QString& caption, const QString& text) {
        const int r = fg1->rowCount();
        fg1->insertRow(r);
        fg1->setItem(r, 0, new QTableWidgetItem(caption));
        fg1->setItem(r, 1, new QTableWidgetItem(text));
    };
    for (int i = 0; i < 12; ++i)
        if (!plainTextOf(det[size_t(i)]).trimmed().isEmpty())
            addLine(detcap[size_t(i)].trimmed().isEmpty() ? QString::number(i + 1) : detcap[size_t(i)].trimmed(),
                    det[size_t(i)]);
    for (const clsRTFcaption& c : colldetcap)
        if (!plainTextOf(c.Det).trimmed().isEmpty())
            addLine(c.Detcap.trimmed().isEmpty() ? QStringLiteral("12") : c.Detcap.trimmed(), c.Det);
    // showSelectedDetail and copyDetail rely on this line when they leave out the last row.
    addLine(QString(), QString());   // the list always ends with an empty line
}

void frmRichtxt::showSelectedDetail()
{
    Detailtxt->clear();
    const int r = fg1->currentRow();
    // currentRow() is -1 when nothing is selected, and the last row is the empty closing line.
    // With three details there are four rows, of which 0 to 2 are accepted.
    if (r < 0 || r >= fg1->rowCount() - 1)
        return;
    rtf::read(fg1->item(r, 1)->text(), *Detailtxt->document());
}

// Takes the stored RTF of the selected row, not the contents of Detailtxt, so changes typed there
// are not carried over. The fragment goes in at the cursor and replaces a selection.
void frmRichtxt::copyDetail()
{
    const int r = fg1->currentRow();
    if (r < 0 || r >= fg1->rowCount() - 1)
        return;
    QTextDocument part;
    rtf::read(fg1->item(r, 1)->text(), part);
    RTB1->textCursor().insertFragment(QTextDocumentFragment(&part));
}

// Shows the format at the cursor in the toolbar and the combos. It runs on cursor moves, on
// selection changes and at the end of toolbarCommand, and it must not change the document itself.
void frmRichtxt::selectionChanged()
{
    const QTextCursor c = RTB1->textCursor();
    const QTextCharFormat f = c.charFormat();
    const double size = f.fontPointSize();
    // The size is 0 when the format sets none; the combo then keeps what it showed.
    if (size > 0)
        sizecombo->setCurrentText(QString::number(size));
    const QStringList fam = f.fontFamilies().toStringList();
    if (!m_loading)
        fontcombo->setEditText(fam.isEmpty() || fam.first().isEmpty() ? QStringLiteral("Arial") : fam.first());
    action(QStringLiteral("BOLD"))->setChecked(f.fontWeight() >= QFont::Bold);
    action(QStringLiteral("ITALIC"))->setChecked(f.fontItalic());
    action(QStringLiteral("UNDER"))->setChecked(f.fontUnderline());
    const Qt::Alignment a = c.blockFormat().alignment();
    // LEFT is the remaining case: it is checked whenever the paragraph is neither centred nor
    // right-aligned, which includes justified text.
    action(QStringLiteral("LEFT"))->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight)));
    action(QStringLiteral("CENTER"))->setChecked(a & Qt::AlignHCenter);
    action(QStringLiteral("RIGHT"))->setChecked(a & Qt::AlignRight);
}

// The single entry for toolbar commands, also called for Ctrl+L and Ctrl+R. A tag that matches no
// branch changes nothing in the text.
void frmRichtxt::toolbarCommand(const QString& tag)
{
    QTextCursor c = RTB1->textCursor();
    auto charFormat = [&](auto apply) {
        // Starts from an empty format and sets just the property being changed, so the merge
        // leaves font, size and colour of a mixed selection untouched. The second argument is only
        // there to read the present state.
        QTextCharFormat f;
        apply(f, c.charFormat());
        RTB1->mergeCurrentCharFormat(f);
    };
    auto align = [&](Qt::Alignment a) {
        QTextBlockFormat b;
        b.setAlignment(a);
        c.mergeBlockFormat(b);
        // c is a copy of the box's cursor, so it is handed back after the change.
        RTB1->setTextCursor(c);
    };
    if (tag == QLatin1String("NEW"))
        newFile();
    else if (tag == QLatin1String("OPEN"))
        openFile();
    else if (tag == QLatin1String("SAVE"))
        saveFile();
    else if (tag == QLatin1String("PRINT"))
        PRINTTXT();
    else if (tag == QLatin1String("CUT"))
        copySelection(true);
    else if (tag == QLatin1String("COPY"))
        copySelection(false);
    else if (tag == QLatin1String("PASTE"))
        paste();
    else if (tag == QLatin1String("BOLD"))
        charFormat([](QTextCharFormat& f, const QTextCharFormat& cur) {
            // The new weight is decided once, from the format at the cursor, and applied to the
            // whole selection: a partly bold selection becomes uniformly bold or uniformly normal.
            f.setFontWeight(cur.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
        });
    else if (tag == QLatin1String("ITALIC"))
        charFormat([](QTextCharFormat& f, const QTextCharFormat& cur) { f.setFontItalic(!cur.fontItalic()); });
    else if (tag == QLatin1String("UNDER"))
        charFormat([](QTextCharFormat& f, const QTextCharFormat& cur) { f.setFontUnderline(!cur.fontUnderline()); });
    else if (tag == QLatin1String("LEFT"))
        align(Qt::AlignLeft);
    else if (tag == QLatin1String("RIGHT"))
        align(Qt::AlignRight);
    else if (tag == QLatin1String("CENTER"))
        align(Qt::AlignHCenter);
    else if (tag == QLatin1String("PAINT")) {
        RTB1->setFocus();
        const QColor start = c.charFormat().foreground().color();
        // An empty answer means no colour was chosen, and the text keeps the one it has.
        if (const auto col = ui::dialogs().chooseColor(start.isValid() ? start : QColor(Qt::black))) {
            QTextCharFormat f;
            f.setForeground(*col);
            RTB1->mergeCurrentCharFormat(f);
        }
    } else if (tag == QLatin1String("BULLET")) {
        RTB1->setFocus();
        if (QTextList* list = c.currentList()) {
            QTextBlockFormat b = c.blockFormat();
            // Goes from the last item to the first, because each removal renumbers the items
            // behind it.
            for (int i = list->count() - 1; i >= 0; --i)
                list->remove(list->item(i));
            b.setIndent(0);
            c.setBlockFormat(b);
        } else {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            lf.setIndent(1);
            c.createList(lf);
        }
    } else if (tag == QLatin1String("SPELL"))
        spellCheck(RTB1);
    // Needed even when the cursor has not moved: clicking a checkable button flips its mark by
    // itself, so pressing LEFT on a left-aligned paragraph would otherwise show it as off.
    selectionChanged();
}

void frmRichtxt::copySelection(bool cut)
{
    QTextCursor c = RTB1->textCursor();
    // Without a selection the clipboard keeps its former contents.
    if (!c.hasSelection())
        return;
    // The clipboard carries the selection's RTF source, so a paste keeps the formatting.
    QApplication::clipboard()->setText(rtfOfSelection(c));
    if (cut)
        c.removeSelectedText();
}

// The counterpart of copySelection: the clipboard's text is read as RTF source into a temporary
// document, whose contents then replace the selection or go in at the cursor.
void frmRichtxt::paste()
{
    QTextDocument part;
    rtf::read(QApplication::clipboard()->text(), part);
    RTB1->textCursor().insertFragment(QTextDocumentFragment(&part));
}

// The result may be absent or blank, and both callers check for the two before passing a name to
// saveTo.
std::optional<QString> frmRichtxt::askSaveName()
{
    ui::FileDialogRequest req;
    req.title = QStringLiteral("Save");
    req.filter = QStringLiteral("Rich Text Format (*.RTF)|*.RTF");
    return ui::dialogs().saveFile(req);
}

bool frmRichtxt::saveTo(const QString& path)
{
    // Written under a temporary name and renamed into place.
    QSaveFile f(path);
    const QByteArray bytes = rtf::write(*RTB1->document()).toLatin1();
    // The order matters: commit() is reached only after every byte was accepted. If a step fails,
    // the temporary file is not renamed and an existing file under that name keeps its contents.
    if (!sys::openPrivate(f, QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot write %1: %2").arg(QFileInfo(path).absoluteFilePath(), f.errorString()),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
    return true;
}

// Clears the box after offering to save it. No clears at once; Yes clears only after a successful
// save, so a missing name or a failed write leaves the text in place.
void frmRichtxt::newFile()
{
    if (ui::dialogs().msgBox(QStringLiteral("Do You Want To Save The Existing Data"), ui::MsgButtons::YesNo) ==
        ui::MsgResult::Yes) {
        const auto name = askSaveName();
        if (!name || name->trimmed().isEmpty()) {
            ui::dialogs().msgBox(QStringLiteral("Invalid File Name; Can't save"));
            return;
        }
        if (!saveTo(*name))
            return;   // the text stays when it could not be saved
    }
    RTB1->clear();
}

// Replaces the contents of the box with the chosen file and shows its name as the title. txtrtf is
// not touched, so the opener gets the new text only if the user then presses OK.
void frmRichtxt::openFile()
{
    ui::FileDialogRequest req;
    req.title = QStringLiteral("Open");
    req.filter = QStringLiteral("All Files (*.*)|*.*");
    const auto name = ui::dialogs().openFile(req);
    if (!name || name->isEmpty())
        return;
    QFile f(*name);
    if (!f.open(QIODevice::ReadOnly)) {
        ui::dialogs().msgBox(QStringLiteral("Cannot read %1: %2").arg(*name, f.errorString()), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        return;
    }
    // Latin-1 maps each byte to one character, matching how saveTo writes the file.
    rtf::read(QString::fromLatin1(f.readAll()), *RTB1->document());
    setWindowTitle(*name);
}

void frmRichtxt::saveFile()
{
    // Saving keeps the text in the box: the user may go on and press OK.
    const auto name = askSaveName();
    if (name && !name->isEmpty())
        saveTo(*name);
}

void frmRichtxt::PRINTTXT()
{
    QPrinter printer;
    const QTextCursor c = RTB1->textCursor();
    printer.setPrintRange(c.hasSelection() ? QPrinter::Selection : QPrinter::AllPages);
    if (!ui::dialogs().printDialog(&printer))
        return;
    if (c.hasSelection()) {
        // The selection is printed from a document of its own, so its first page begins with the
        // selected text.
        QTextDocument part;
        QTextCursor(&part).insertFragment(c.selection());
        part.print(&printer);
    } else {
        RTB1->document()->print(&printer);
    }
}

// Text without visible characters is returned as an empty string instead of an RTF shell, so the
// opener can test txtrtf with isEmpty(). Leaving through Exit or Esc skips this and keeps txtrtf
// as it was.
void frmRichtxt::ok()
{
    txtrtf = plainTextOf(rtf::write(*RTB1->document())).trimmed().isEmpty() ? QString() : rtf::write(*RTB1->document());
    accept();
}

// Searches from the end of the selection, so the hit selected last time is not found again. When
// nothing is found the cursor stays where it is.
void frmRichtxt::findNext()
{
    QTextCursor c = RTB1->textCursor();
    int from = c.selectionEnd();
    // characterCount() includes the closing paragraph mark: for "abc" it is 4, so a cursor at 3 is
    // at the end and the search starts over from 0.
    if (from >= RTB1->document()->characterCount() - 1)
        from = 0;
    QTextDocument::FindFlags flags;
    if (Check2->isChecked())
        flags |= QTextDocument::FindWholeWords;
    if (Check1->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    const QTextCursor hit = RTB1->document()->find(txtfind->text(), from, flags);
    if (!hit.isNull())
        RTB1->setTextCursor(hit);
    RTB1->setFocus();
}

// Replaces whatever is selected, normally the hit of findNext, without comparing it to txtfind.
// Afterwards the cursor stands behind the new text, so the next search does not look inside the
// replacement.
void frmRichtxt::replace()
{
    if (txtreplace->text().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter text to be replaced with."));
        txtreplace->setFocus();
        return;
    }
    QTextCursor c = RTB1->textCursor();
    if (c.hasSelection()) {
        c.insertText(txtreplace->text());
        RTB1->setTextCursor(c);
    }
}

// Inserts the character in its own font at the cursor; an index that is not in the table does
// nothing.
void frmRichtxt::insertSpecial(int index)
{
    for (const SpecialChar& s : kSpecials) {
        if (s.index != index)
            continue;
        QTextCharFormat f;
        f.setFontFamilies({QLatin1String(s.font)});
        QTextCursor c = RTB1->textCursor();
        // The button's font is merged into the format at the cursor, so size, weight and colour of
        // the surrounding text carry over to the character.
        c.insertText(charOf(s.code).trimmed(), [&] {
            QTextCharFormat m = c.charFormat();
            m.merge(f);
            return m;
        }());
        QTextCharFormat back;
        // Later typing should not continue in the symbol font. The name is read before
        // setTextCursor, since that call can reach selectionChanged, which rewrites fontcombo.
        back.setFontFamilies({fontcombo->currentText()});
        RTB1->setTextCursor(c);
        RTB1->mergeCurrentCharFormat(back);
        RTB1->setFocus();
        return;
    }
}

// Accepts 1 to 9 and falls back to 5, the value load() puts in the field: 3 stays 3, while 0 or 12
// gives 5.
int frmRichtxt::blankCount() const
{
    const long n = std::lround(zuspaces->keptValue());
    return n >= 1 && n <= 9 ? int(n) : 5;
}

// Called for F2 and F4. Without indent the selection is replaced by the blanks; with it the lines
// are kept and shifted. The text goes back in as plain text, so different formats within the
// selection are not preserved.
void frmRichtxt::replaceSelectionWithBlanks(bool indent)
{
    const int n = blankCount();
    const QString blanks(n, QLatin1Char(' '));
    QTextCursor c = RTB1->textCursor();
    if (!indent) {
        c.insertText(blanks);
        RTB1->setTextCursor(c);
        return;
    }
    // Every selected line moves n blanks to the right.
    QString sel = c.selectedText();
    // selectedText() separates paragraphs with U+2029 rather than a line feed, so without this
    // step only the first line would move.
    sel.replace(QChar::ParagraphSeparator, QStringLiteral("\n"));
    sel.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    sel.replace(QLatin1Char('\n'), QLatin1Char('\n') + blanks);
    // The replacements put blanks after each break, and the first line gets its own here. With
    // five blanks, "a" and "b" on two lines both start at column 5, counted from 0.
    c.insertText(blanks + sel);
    RTB1->setTextCursor(c);
}

// Handles the form's shortcuts and returns true for a key it has used up, so false leaves the key
// to its normal handling.
bool frmRichtxt::formKeyDown(QKeyEvent* e)
{
    const int key = e->key();
    // Exactly Ctrl: with Shift or Alt held as well, the letters below are not taken as shortcuts.
    const bool ctrlOnly = (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier;
    // Returns true so that the cases below can pass its result straight on.
    auto toggle = [&](bool& sw, auto apply) {
        RTB1->setFocus();
        sw = !sw;
        QTextCharFormat f;
        apply(f, sw);
        RTB1->mergeCurrentCharFormat(f);
        return true;
    };
    if (ctrlOnly) {
        switch (key) {
        case Qt::Key_B:
            return toggle(m_boldOn, [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
        case Qt::Key_U: return toggle(m_underOn, [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); });
        case Qt::Key_I: return toggle(m_italicOn, [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
        case Qt::Key_L:
            RTB1->setFocus();
            toolbarCommand(QStringLiteral("LEFT"));
            return true;
        case Qt::Key_R:
            RTB1->setFocus();
            toolbarCommand(QStringLiteral("RIGHT"));
            return true;
        // Other keys pressed with Ctrl go on to the second switch, which does not look at
        // modifiers, so Ctrl+F8 acts like F8.
        default: break;
        }
    }
    switch (key) {
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_F1:
        ui::dialogs().msgBox(QStringLiteral("Press F4 to insert Blank spaces in the selected Text \r\nPress F5 for Space Settings"));
        return true;
    case Qt::Key_F7: spellCheck(RTB1); return true;
    case Qt::Key_F5: frmTab->setVisible(frmTab->isHidden()); return true;
    case Qt::Key_F8: ok(); return true;
    case Qt::Key_F9: frmAdvance->setVisible(frmAdvance->isHidden()); return true;
    case Qt::Key_F2:
    case Qt::Key_F4:
        // The blanks belong in the main text, so with the focus in another field, such as txtfind,
        // the key is passed on unused.
        if (QApplication::focusWidget() == RTB1) {
            replaceSelectionWithBlanks(key == Qt::Key_F4);
            return true;
        }
        break;
    default: break;
    }
    return false;
}

// ---- the small sibling

frmrichtbox::frmrichtbox(QWidget* parent) : ui::VqForm(parent)
{
    // Builds the widgets only; textrtf is read at the first show, so the opener can still assign
    // it after construction.
    setObjectName(QStringLiteral("frmrichtbox"));
    setWindowTitle(QStringLiteral("Settings"));
    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("okcomm"));
    auto* font = new QPushButton(QStringLiteral("&Font"), this);
    font->setObjectName(QStringLiteral("hfont"));
    auto* color = new QPushButton(QStringLiteral("&Color"), this);
    color->setObjectName(QStringLiteral("hcolor"));
    auto* b = new QHBoxLayout;
    b->addWidget(font);
    b->addWidget(color);
    b->addStretch();
    b->addWidget(ok);
    auto* v = new QVBoxLayout(this);
    v->addWidget(RichTextBox1, 1);
    v->addLayout(b);
    connect(ok, &QPushButton::clicked, this, &frmrichtbox::okcomm);
    connect(font, &QPushButton::clicked, this, &frmrichtbox::hfont);
    connect(color, &QPushButton::clicked, this, &frmrichtbox::hcolor);
}

void frmrichtbox::load()
{
    m_loaded = true;
    rtf::read(textrtf, *RichTextBox1->document());
}

// Reads textrtf on the first show only; showing the same form again keeps the edited text instead
// of resetting it.
void frmrichtbox::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (!m_loaded)
        load();
}

// Writes the RTF source even when the box holds no visible text, unlike frmRichtxt::ok, which
// returns an empty string then.
void frmrichtbox::okcomm()
{
    textrtf = rtf::write(*RichTextBox1->document());
    accept();
}

void frmrichtbox::hfont()
{
    const QTextCharFormat cur = RichTextBox1->textCursor().charFormat();
    // A cancelled dialog changes nothing.
    if (const auto f = ui::dialogs().chooseFont(cur.font())) {
        // Holds just the font properties, so the merge keeps the colour of the text.
        QTextCharFormat m;
        m.setFontFamilies({f->family()});
        // A font defined in pixels reports -1 here; the text then keeps its size.
        if (f->pointSizeF() > 0)
            m.setFontPointSize(f->pointSizeF());
        m.setFontWeight(f->bold() ? QFont::Bold : QFont::Normal);
        m.setFontItalic(f->italic());
        m.setFontStrikeOut(f->strikeOut());
        m.setFontUnderline(f->underline());
        RichTextBox1->mergeCurrentCharFormat(m);
    }
    RichTextBox1->setFocus();
}

// The dialog opens on the colour chosen last in this window, not on that of the text at the
// cursor; a cancelled dialog leaves both unchanged.
void frmrichtbox::hcolor()
{
    if (const auto c = ui::dialogs().chooseColor(m_lastColor)) {
        m_lastColor = *c;
        QTextCharFormat m;
        m.setForeground(*c);
        RichTextBox1->mergeCurrentCharFormat(m);
    }
    RichTextBox1->setFocus();
}

// Has to run before either editor is opened by name through the form registry. Each call of a
// factory makes a new form, which its parent, if given, will delete.
void registerRichText()
{
    ui::formRegistry().add(QStringLiteral("frmRichtxt"), [](QWidget* parent) -> QWidget* { return new frmRichtxt(parent); });
    ui::formRegistry().add(QStringLiteral("frmrichtbox"), [](QWidget* parent) -> QWidget* {
        return new frmrichtbox(parent);
    });
}

}  // namespace controls
