/*
 * Builds the page settings form from the layoutFields() table, loads one layout code's stored
 * values into it and writes them back on Save. build() makes one control per table field, apart
 * from Choice fields, and files it in m_controls under its column name; loading, saving, defaults
 * and validation all find their controls through that map. Choice columns have no entry there and
 * are handled by the radio buttons and the print style box. The code must be set before the form
 * is first shown, because showEvent() runs formLoad() once. The column grid keeps captions in row
 * 0, the swap marker in row 1 and lengths in row 2, and saveLayout() reads rows 0 and 2 together
 * with the column widths.
 */
#include "prints/layout/billpageset.h"
#include "platform/ui/OwnCheck.h"

#include "controls/formservices.h"
#include "common/keyboard.h"
#include "platform/ui/EnterKey.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

namespace layouts {

namespace {

// The position in this list is the number stored in printstyle: "Compressed" is saved as 3 and 3
// is shown as "Compressed". Reordering the names would change the meaning of layouts already
// stored, and loadLayout() and saveLayout() both count on exactly five entries.
const char* const kStyles[] = {"None", "Normal", "Little Compressed", "Compressed", "Super Compressed"};

// These values index both the tab pages and the grids list in build(), so their order must match
// tabNames there.
enum Tab { Heads, Foots, Details, RepFoot, SetBill, Additional, PrintOptions, WinHead, WinFoot };

// Picks the tab of a field from its column name, testing the prefixes before the exact names. The
// comparisons are case-sensitive, and that matters: "HeadHT" does not start with "head", so it
// passes the first test and reaches WinHead further down. A column that no test recognises lands
// on the Additional tab, so a new field is visible without being listed here.
int tabOf(const LayoutField& f)
{
    const QString c = QString::fromLatin1(f.column);
    if (c.startsWith(QLatin1String("head")))
        return Heads;
    if (c.startsWith(QLatin1String("foot")))
        return Foots;
    static const QSet<QString> details = {"picode", "pdesc", "decqty", "additional", "pgroup", "horizontallines",
                                          "extraspace", "invoiceAs", "pdis", "showdisamt", "paddr", "batchno",
                                          "showqty2", "punit", "showtotal", "narr", "showtaxp", "showqpack", "psno",
                                          "expirydt", "showaddp", "wrap", "MRP", "vline", "showbalance",
                                          "showlastIdate", "items", "minlines", "tmargin", "bottommargin", "lmargin"};
    static const QSet<QString> options = {"lastindentdate", "note1", "note2", "note3", "note4", "note5", "chkLogo",
                                          "logoleft", "LogoTop", "logoHt", "logoWd", "picfile", "hidepageno",
                                          "printbillcomm"};
    if (details.contains(c))
        return Details;
    if (options.contains(c))
        return PrintOptions;
    if (c == QLatin1String("CRYREPFOOT") || c == QLatin1String("repFootHT"))
        return RepFoot;
    if (c == QLatin1String("CRYHEAD") || c == QLatin1String("HeadHT"))
        return WinHead;
    if (c == QLatin1String("CRYFOOT") || c == QLatin1String("FootHT"))
        return WinFoot;
    if (c == QLatin1String("manlen"))
        return SetBill;
    return Additional;
}

// Columns whose controls go into the hidden frame. They are out of the user's sight, but
// loadLayout() and saveLayout() still carry their values, so saving does not drop them.
bool hiddenFrameColumn(const QString& c)
{
    return c == QLatin1String("showReceived") || c == QLatin1String("SHOWDESQTY") || c == QLatin1String("showmrp")
           || c == QLatin1String("showremarks");
}

// Passes the stored value through a double, so that a number field shows a figure whatever type
// the value has.
QString numberText(const QVariant& v)
{
    return common::toText(common::toDouble(v));
}

}  // namespace

billpageset::billpageset(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billpageset"));
    setWindowTitle(QStringLiteral("Page Settings"));
    // The form deletes itself once closed, so a pointer to it must not be kept past closeForm().
    setAttribute(Qt::WA_DeleteOnClose);
    m_runtime.setEnterMovesFocus(false);   // the form moves on Enter itself
    build();
}

// The order of the steps matters. The field loop fills m_controls first, as the hints, the rich
// text buttons and the signal connections look their controls up there without a null check. The
// event filters go on last, because findChildren() finds just the widgets that exist by then.
void billpageset::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(SSTab1);

    // One page per Tab value, in the same order; a name added or moved here needs the same change
    // in the enum.
    const char* const tabNames[] = {"&Draft Print Header", "&Page Footer",   "De&tails",
                                    "&Report Footer",      "&Set Bill",      "Additional Information",
                                    "Print Options",       "Windows Header", "Windows Footer"};
    QList<QGridLayout*> grids;
    for (const char* name : tabNames) {
        auto* scroll = new QScrollArea(SSTab1);
        auto* page = new QWidget;
        // The page gets its layout before it is handed to the scroll area, which needs that to
        // size and show it.
        auto* grid = new QGridLayout(page);
        scroll->setWidget(page);
        scroll->setWidgetResizable(true);
        SSTab1->addTab(scroll, QString::fromLatin1(name));
        grids << grid;
    }
    // Appends a row at the end of a tab's grid. With a label, the label takes column 0 and the
    // widget column 1; without one, the widget spans both columns.
    auto place = [&grids](int tab, QWidget* w, QWidget* label = nullptr) {
        QGridLayout* g = grids[tab];
        const int row = g->rowCount();
        if (label)
            g->addWidget(label, row, 0);
        g->addWidget(w, row, label ? 1 : 0, 1, label ? 1 : 2);
    };

    // The frame is a real parent for the controls of hiddenFrameColumn(): hiding it once hides
    // them all, with no need to hide each one.
    hiddenFrame = new QFrame(this);
    hiddenFrame->setObjectName(QStringLiteral("hiddenFrame"));
    auto* hiddenBox = new QVBoxLayout(hiddenFrame);
    hiddenFrame->hide();

    // One pass per table entry: create the control its kind asks for, register it under its
    // column, then put it in the top bar, the hidden frame or its tab.
    for (const LayoutField& f : layoutFields()) {
        const QString column = QString::fromLatin1(f.column);
        const QString caption = QString::fromLatin1(f.caption);
        QWidget* w = nullptr;
        QLabel* label = nullptr;
        switch (f.kind) {
        case FieldKind::Text: {
            auto* e = new QLineEdit(this);
            w = e;
            if (!caption.isEmpty())
                label = new QLabel(caption, this);
            break;
        }
        case FieldKind::Flag: {
            auto* b = new QCheckBox(caption, this);
            w = b;
            break;
        }
        case FieldKind::Number:
        case FieldKind::NumText: {
            auto* z = new controls::zuTextBox(this);
            // Decimals by column: repFootHT takes 3, other names ending in capital "HT" take 2,
            // and so do Number fields except maxpagewidth. The rest take none, so maxpagewidth
            // holds whole figures.
            const bool twoDec = f.kind == FieldKind::Number && column != QLatin1String("maxpagewidth");
            const int decimals = column == QLatin1String("repFootHT") ? 3 : (twoDec || column.endsWith(QLatin1String("HT")) ? 2 : 0);
            z->setNumeric(true, decimals, true);
            z->setAlignment(Qt::AlignRight);
            w = z;
            label = new QLabel(caption, this);
            break;
        }
        case FieldKind::Rich: {
            auto* r = new QPlainTextEdit(this);
            // Read-only, because the text is changed through the rich text editor opened by the
            // tab's button; toPlainText() and setPlainText() carry it as it is stored.
            r->setReadOnly(true);
            w = r;
            break;
        }
        // This continue belongs to the for loop, not the switch, so nothing is registered for a
        // Choice column. Code that looks such a column up in m_controls gets a null pointer.
        case FieldKind::Choice:
            continue;
        }
        w->setObjectName(QString::fromLatin1(f.control));
        if (label)
            label->setBuddy(w);
        m_controls.insert(column, w);
        // The page length sits in the top bar beside the buttons, so it stays in view whichever
        // tab is open.
        if (column == QLatin1String("plength")) {
            top->addWidget(label);
            top->addWidget(w);
        } else if (hiddenFrameColumn(column)) {
            hiddenBox->addWidget(w);
        } else {
            place(tabOf(f), w, label);
        }
    }
    grids[Additional]->addWidget(hiddenFrame, grids[Additional]->rowCount(), 0, 1, 2);

    // What a box takes, to the right of the box on its row.
    const std::pair<const char*, const char*> hints[] = {
        {"items", "[between 5  to 60]. Write 0 if you dont want Items to continue till page length"},
        {"minlines", "If Total is not printed at the page bottom, this specifies minum no of lines bewfore Total is Shown"},
        {"tmargin", "[between 0 to 10]"},
        {"lmargin", "[between 0 to 10]"}};
    // The row was chosen by rowCount() when the box was placed, so it is asked back from the grid.
    // A labelled box at column 1 with span 1 gets its hint in column 2.
    for (const auto& [column, text] : hints) {
        QGridLayout* g = grids[Details];
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        g->getItemPosition(g->indexOf(m_controls.value(QString::fromLatin1(column))), &row, &col, &rowSpan, &colSpan);
        auto* hint = new QLabel(QString::fromLatin1(text), this);
        hint->setWordWrap(true);
        g->addWidget(hint, row, col + colSpan);
    }

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton* cmdDefaults = button("Command1", "Set De&faults");
    QPushButton* cmdSave = button("Command2", "Sa&ve");
    QPushButton* cmdExit = button("Command3", "E&xit");
    top->addWidget(cmdDefaults);
    top->addWidget(cmdSave);
    top->addWidget(cmdExit);
    connect(cmdDefaults, &QPushButton::clicked, this, [this] { setDefaults(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { saveLayout(); });
    // closed through closeForm() like Esc, so both ways out also take the surrounding subwindow.
    connect(cmdExit, &QPushButton::clicked, this, &billpageset::closeForm);

    auto radio = [this](const char* name, const char* caption) {
        auto* r = new QRadioButton(QString::fromLatin1(caption), this);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    // Radio buttons that share a parent exclude one another by default, and several sets share one
    // page. An own group per set keeps, for example, a click on Option1 from clearing
    // optDraftMode.
    auto group = [this](std::initializer_list<QRadioButton*> buttons) {
        auto* g = new QButtonGroup(this);
        for (QRadioButton* b : buttons)
            g->addButton(b);
        return g;
    };
    optDraftMode = radio("optDraftMode", "Draft Mode");
    optWindowMode = radio("optWindowMode", "Windows Mode");
    modeGroup = group({optDraftMode, optWindowMode});
    place(Details, optDraftMode, new QLabel(QStringLiteral("Printing Style"), this));
    place(Details, optWindowMode);
    Option1 = radio("Option1", "Print report Sno-wise");
    Option2 = radio("Option2", "Print report Group-wise");
    repGroup = group({Option1, Option2});
    place(Details, Option1);
    place(Details, Option2);

    optshowdirectrate = radio("optshowdirectrate", "Show Rate as Entered in Bill");
    optshowdiscrate = radio("optshowdiscrate", "Show Rate After Discount in Bill");
    rateGroup = group({optshowdirectrate, optshowdiscrate});
    optshowgrpcode = radio("optshowgrpcode", "Show Group Code (if group is selected)");
    optshowgrpname = radio("optshowgrpname", "Show Group Name (if group is selected)");
    grpGroup = group({optshowgrpcode, optshowgrpname});
    for (QWidget* w : {static_cast<QWidget*>(optshowdirectrate), static_cast<QWidget*>(optshowdiscrate),
                       static_cast<QWidget*>(optshowgrpcode), static_cast<QWidget*>(optshowgrpname)})
        place(Additional, w);
    // The Top and Bottom buttons sit in their own frame so that setTransportVisible() can show or
    // hide the pair together.
    TD = new QFrame(this);
    TD->setObjectName(QStringLiteral("TD"));
    auto* tdBox = new QHBoxLayout(TD);
    opttop = radio("opttop", "Top");
    optbot = radio("optbot", "Bottom");
    tpGroup = group({opttop, optbot});
    tdBox->addWidget(opttop);
    tdBox->addWidget(optbot);
    place(Additional, TD);
    TD->hide();
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    place(Additional, Combo1, new QLabel(QStringLiteral("Select Print Style"), this));

    optamtbfrtax = radio("optamtbfrtax", "Show Amount before Tax");
    optamtaftax = radio("optamtaftax", "Show Amount after Tax");
    optShoeBeforedis = radio("optShoeBeforedis", "Show Amount before Discount");
    amtGroup = group({optamtbfrtax, optamtaftax, optShoeBeforedis});
    place(PrintOptions, optamtbfrtax);
    place(PrintOptions, optamtaftax);
    place(PrintOptions, optShoeBeforedis);
    // Hidden but still a member of amtGroup: loadLayout() can select it for a stored
    // showamtbeforedis of 1, and saveLayout() then writes that choice back unless the user picks
    // another.
    optShoeBeforedis->hide();
    QPushButton* cmdfile = button("cmdfile", "Select Picture to print");
    place(PrintOptions, cmdfile);
    // A cancelled dialog gives no name and leaves the box unchanged. Just the file name is kept,
    // without its folder.
    connect(cmdfile, &QPushButton::clicked, this, [this] {
        const auto name = ui::dialogs().openFile(ui::FileDialogRequest{});
        if (name)
            static_cast<QLineEdit*>(m_controls.value(QStringLiteral("picfile")))->setText(QFileInfo(*name).fileName());
    });

    // Rich text of the Windows print: edited in the rich text editor only.
    const std::tuple<const char*, const char*, const char*, int> rich[] = {
        {"CmdHead", "Change &Header", "CRYHEAD", WinHead},
        {"CmdFoot", "Change &Footer", "CRYFOOT", WinFoot},
        {"Command4", "&Change Report Footer", "CRYREPFOOT", RepFoot}};
    // Each button edits the read-only box of its column. The lambda captures the box itself, which
    // lives as long as the form, and replaces its text with what the editor returns.
    for (const auto& [name, caption, column, tab] : rich) {
        QPushButton* b = button(name, caption);
        place(tab, b);
        auto* box = static_cast<QPlainTextEdit*>(m_controls.value(QString::fromLatin1(column)));
        connect(b, &QPushButton::clicked, this, [box] {
            box->setPlainText(common::showRichTextEditor(box->toPlainText(), QStringLiteral("Rich Text Box"), false));
        });
    }
    place(Foots, new QLabel(QStringLiteral("Use {USERNAME} in footer line to show User whom created the Bill"), this));
    place(RepFoot, new QLabel(QStringLiteral("Use [XUSER] in footer line to show User whom created the Bill"), this));

    // The printed column list.
    QPushButton* refresh = button("Command7", "&Refresh");
    grids[SetBill]->addWidget(refresh, 0, 0);
    // The grid has no fixed rows or columns, so captions, markers and lengths are ordinary cells
    // at rows 0, 1 and 2. Three rows are assumed throughout: loadLayout() sets the column count
    // but not the row count.
    fg1 = new ui::FlexGrid(this);
    fg1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setFixedRows(0);
    fg1->setFixedCols(0);
    fg1->setRows(3);
    fg1->setCols(1);
    grids[SetBill]->addWidget(fg1, 1, 0, 1, 2);
    // One floating editor serves the whole grid. It is a child of the grid, so gridedit() can
    // place it in the grid's own coordinates. It is not in m_controls, as it belongs to no stored
    // column.
    zuTextBox1 = new controls::zuTextBox(fg1);
    zuTextBox1->setObjectName(QStringLiteral("zuTextBox1"));
    zuTextBox1->setNumeric(true, 2, false);
    zuTextBox1->setAlignment(Qt::AlignRight);
    zuTextBox1->hide();
    grids[SetBill]->addWidget(new QLabel(QStringLiteral("Enter field lengths(in inches) in the 3rd row of above grid"), this),
                              3, 0, 1, 2);
    connect(refresh, &QPushButton::clicked, this, [this] { fillColumnGrid(); });
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { swapColumns(); });
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& key) { gridedit(key); });
    // Moving to another cell commits an open editor, so a typed length does not need Enter to be
    // kept. With the editor hidden, commitEditor() does nothing.
    connect(fg1, &ui::FlexGrid::EnterCell, this, [this] { commitEditor(); });
    connect(fg1, &ui::FlexGrid::LeaveCell, this, [this] { commitEditor(); });
    connect(zuTextBox1, &QLineEdit::returnPressed, this, [this] {
        commitEditor();
        fg1->setFocus();
    });

    auto* transport = static_cast<QCheckBox*>(m_controls.value(QStringLiteral("showtransdet")));
    // Follows the tick whether the user, loadLayout() or setDefaults() changes it.
    connect(transport, &QCheckBox::toggled, this, [this] { setTransportVisible(); });
    for (const char* column : {"items", "lmargin", "tmargin", "bottommargin", "maxpagewidth"}) {
        auto* box = static_cast<controls::zuTextBox*>(m_controls.value(QString::fromLatin1(column)));
        // Runs when the box is left. A setText() from code does not emit this signal, so the
        // corrections in validateField() do not call it again.
        connect(box, &QLineEdit::editingFinished, this, [this, box] { validateField(box); });
    }
    // Hidden at first; formLoad() shows these three again for the indent codes.
    for (const char* column : {"lastindentdate", "showlastIdate", "showbalance"})
        m_controls.value(QString::fromLatin1(column))->hide();

    // The state of a new form: draft print, amounts before tax, rate as
    // entered, group codes; nothing else chosen.
    optDraftMode->setChecked(true);
    optamtbfrtax->setChecked(true);
    optshowdirectrate->setChecked(true);
    optshowgrpcode->setChecked(true);
    SSTab1->setCurrentIndex(Foots);

    // Enter, Esc and macro keys are caught in the line edits and buttons, including the edit line
    // inside the style box. The grid's editor is left out: it needs Enter itself, as its
    // returnPressed commits the length.
    for (QWidget* w : findChildren<QWidget*>())
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)) && w != zuTextBox1)
            w->installEventFilter(this);
}

// Handles the keys before the watched control does. Returning true consumes the key; what is not
// handled here goes on to the control as usual.
bool billpageset::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Push buttons are excepted so that Enter is not taken from them. For the others the key
        // stops here, so a line edit reports editingFinished from losing the focus and not from
        // Enter.
        if (ui::isEnterKey(key) && !qobject_cast<QPushButton*>(watched)) {
            common::enterAsTab(this, 13);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeForm();
            return true;
        }
        if (common::expandKeyMacro(this, ui::FlexGrid::keyCodeOf(key), ui::FlexGrid::shiftOf(key->modifiers())))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Catches Esc from widgets without the event filter, such as the grid, when they leave the key
// unhandled.
void billpageset::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        closeForm();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Exit and Esc close the window the form sits in, not just the form.
void billpageset::closeForm()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void billpageset::showEvent(QShowEvent* e)
{
    // Loads on the first show only. Showing the form again later, for instance after it was
    // hidden, must not overwrite what the user has typed since.
    if (!m_loaded) {
        m_loaded = true;
        formLoad();
    }
    QWidget::showEvent(e);
}

void billpageset::formLoad()
{
    // Set here as well, so that a direct call ahead of the first show is not followed by a second
    // load from showEvent().
    m_loaded = true;
    Combo1->clear();
    for (const char* s : kStyles)
        Combo1->addItem(QString::fromLatin1(s));
    // Filling an empty combo box selects its first entry, which would show "None" as if it had
    // been stored. The text is cleared so that it stays blank until loadLayout() finds a valid
    // style.
    Combo1->setEditText(QString());
    loadLayout();
    static const QStringList indentCodes = {"IR", "II", "IZ", "ID"};
    // Setting another code later does not reach this test; it is made once per formLoad().
    if (indentCodes.contains(m_code))
        for (const char* column : {"lastindentdate", "showlastIdate", "showbalance"})
            m_controls.value(QString::fromLatin1(column))->setVisible(true);
}

void billpageset::setPair(QButtonGroup* group, QAbstractButton* on)
{
    if (on) {
        on->setChecked(true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

void billpageset::setTransportVisible()
{
    auto* transport = static_cast<QCheckBox*>(m_controls.value(QStringLiteral("showtransdet")));
    TD->setVisible(transport->isChecked());
}

// Fills the controls first and the grid afterwards, since the grid's captions are read from the
// caption boxes. Without a stored row the controls keep their present state, which on a new form
// is the one set at the end of build(), and the columns are still shown.
void billpageset::loadLayout()
{
    // The member function hides the free function of the same name, so the namespace must be
    // written out.
    const PrintLayout l = layouts::loadLayout(m_code);
    if (l.found) {
        for (const LayoutField& f : layoutFields()) {
            const QString column = QString::fromLatin1(f.column);
            const QVariant v = l.value(column);
            // Null for a Choice column; that case below does not touch it.
            QWidget* w = m_controls.value(column);
            switch (f.kind) {
            case FieldKind::Text:
                static_cast<QLineEdit*>(w)->setText(common::toText(v, QString("")));
                break;
            case FieldKind::Flag:
                // Just the value 1 counts as ticked; other numbers, such as -1, show as not
                // ticked.
                static_cast<QCheckBox*>(w)->setChecked(common::toDouble(v) == 1);
                break;
            case FieldKind::Number:
            case FieldKind::NumText:
                static_cast<QLineEdit*>(w)->setText(numberText(v));
                break;
            case FieldKind::Rich:
                static_cast<QPlainTextEdit*>(w)->setPlainText(common::toText(v, QString("")));
                break;
            case FieldKind::Choice:
                break;
            }
        }
        // A mode other than 0 or 1 leaves the present choice standing.
        const double mode = common::toDouble(l.value(QStringLiteral("isWinPrint")));
        if (mode == 0)
            optDraftMode->setChecked(true);
        else if (mode == 1)
            optWindowMode->setChecked(true);
        (common::toDouble(l.value(QStringLiteral("showgroupfmt"))) != 0 ? optshowgrpname : optshowgrpcode)->setChecked(true);
        (common::toDouble(l.value(QStringLiteral("showratefmt"))) != 0 ? optshowdiscrate : optshowdirectrate)->setChecked(true);
        // Called directly because toggled is not emitted when the loaded value equals the old one.
        setTransportVisible();
        // 1 means Top and -1 Bottom. With another value neither button is touched, so on a new
        // form both stay off and saveLayout() writes 0.
        const double tp = common::toDouble(l.value(QStringLiteral("transtp")));
        if (tp == 1)
            opttop->setChecked(true);
        else if (tp == -1)
            optbot->setChecked(true);
        (common::toText(l.value(QStringLiteral("reptype"))) == QLatin1String("S") ? Option1 : Option2)->setChecked(true);
        // The range is tested before the cast, so the index cannot leave kStyles, and fractions
        // are refused: 3 shows "Compressed", while 2.5 or 7 leave the box as it was.
        const double style = common::toDouble(l.value(QStringLiteral("printstyle")));
        if (style >= 0 && style <= 4 && style == int(style))
            Combo1->setEditText(QString::fromLatin1(kStyles[int(style)]));
        // The two flags share one group of buttons, so the first takes precedence: if both are 1,
        // the amount after tax is selected.
        if (common::toDouble(l.value(QStringLiteral("showamtaftrtax"))) == 1)
            optamtaftax->setChecked(true);
        else if (common::toDouble(l.value(QStringLiteral("showamtbeforedis"))) == 1)
            optShoeBeforedis->setChecked(true);
        else
            optamtbfrtax->setChecked(true);
    }

    // With no stored column list, the columns are derived from the flags and captions, those just
    // loaded if a row was found.
    if (l.columns.isEmpty()) {
        fillColumnGrid();
        return;
    }
    // Each stored column takes one grid column, in stored order. Its width is cut to a whole
    // number and its length goes into row 2.
    fg1->setCols(int(l.columns.size()));
    for (int i = 0; i < l.columns.size(); ++i) {
        const PrintedColumn& p = l.columns[i];
        QString caption = p.key;
        // The stored key is fixed while the heading is the user's choice. If showcodeas holds
        // "Item", the key ICODE appears as "Item", and saveLayout() hands the captions to
        // storedKey() to get from heading to key. Other keys are shown as they are.
        const QString key = p.key.toUpper();
        if (key == QLatin1String("ICODE"))
            caption = static_cast<QLineEdit*>(m_controls.value(QStringLiteral("showcodeas")))->text();
        else if (key == QLatin1String("RATE"))
            caption = static_cast<QLineEdit*>(m_controls.value(QStringLiteral("showrateas")))->text();
        else if (key == QLatin1String("DESCRIPTION"))
            caption = static_cast<QLineEdit*>(m_controls.value(QStringLiteral("showdescas")))->text();
        fg1->setTextMatrix(0, i, caption);
        fg1->setColWidth(i, int(p.cwidth));
        fg1->setTextMatrix(2, i, common::toText(p.ln));
    }
}

// Reads the boxes as they stand now, including edits not yet saved. The values fill the struct by
// position, so their order must follow its declaration.
ColumnCaptions billpageset::captions() const
{
    auto text = [this](const char* column) {
        return static_cast<QLineEdit*>(m_controls.value(QString::fromLatin1(column)))->text();
    };
    return ColumnCaptions{text("showcodeas"), text("showdescas"), text("showrateas"), text("SHOWQTYAS")};
}

bool billpageset::saveLayout()
{
    // A figure typed and refused is corrected before anything is written.
    if (!ui::focusedBoxTakesItsText(this))
        return false;
    // The remaining figure boxes are checked too, not just the one with the focus. The first
    // refusal ends the save, with that box focused and its text selected; m_controls is a hash, so
    // which of several is reported first is not fixed.
    for (QWidget* w : m_controls)
        if (auto* box = qobject_cast<controls::zuTextBox*>(w))
            if (const QString why = ui::ownCheckMessage(box); !why.isEmpty()) {
                ui::dialogs().msgBox(why);
                box->setFocus(Qt::OtherFocusReason);
                box->selectAll();
                return false;
            }
    // The layout is gathered completely in memory before the store is called, so the early returns
    // above leave nothing half written.
    PrintLayout l;
    l.code = m_code;
    for (const LayoutField& f : layoutFields()) {
        const QString column = QString::fromLatin1(f.column);
        QWidget* w = m_controls.value(column);
        switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::Number:
        case FieldKind::NumText:
            l.values.insert(column, static_cast<QLineEdit*>(w)->text());
            break;
        case FieldKind::Flag:
            l.values.insert(column, static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0);
            break;
        case FieldKind::Rich:
            l.values.insert(column, static_cast<QPlainTextEdit*>(w)->toPlainText());
            break;
        // Choice columns have no control here; their values are inserted from the radio buttons
        // and the style box below.
        case FieldKind::Choice:
            break;
        }
    }
    // The style box is editable, so its text may match no name. In that case m_printStyle keeps
    // its value, which is 0 on a new form.
    for (int i = 0; i < 5; ++i)
        if (Combo1->currentText() == QLatin1String(kStyles[i]))
            m_printStyle = i;
    // These codes mirror the tests in loadLayout(), so a change on one side needs the same change
    // on the other. Bottom, for example, is written as -1 and read back as -1.
    l.values.insert(QStringLiteral("isWinPrint"), optDraftMode->isChecked() ? 0 : 1);
    l.values.insert(QStringLiteral("transtp"), opttop->isChecked() ? 1 : (optbot->isChecked() ? -1 : 0));
    l.values.insert(QStringLiteral("printstyle"), m_printStyle);
    l.values.insert(QStringLiteral("reptype"), Option1->isChecked() ? QStringLiteral("S") : QStringLiteral("G"));
    l.values.insert(QStringLiteral("showgroupfmt"), optshowgrpcode->isChecked() ? 0 : 1);
    l.values.insert(QStringLiteral("showratefmt"), optshowdirectrate->isChecked() ? 0 : 1);
    l.values.insert(QStringLiteral("showamtaftrtax"), optamtaftax->isChecked() ? 1 : 0);
    l.values.insert(QStringLiteral("showamtbeforedis"), optShoeBeforedis->isChecked() ? 1 : 0);

    const ColumnCaptions c = captions();
    // The present grid order becomes the stored order, which is how a swap made by the user is
    // kept. Row 1 holds just the marker and is not saved.
    for (int col = 0; col < fg1->cols(); ++col)
        l.columns << PrintedColumn{storedKey(fg1->textMatrix(0, col), c), double(fg1->colWidth(col)),
                                   common::toDouble(fg1->textMatrix(2, col))};
    // A database failure arrives as an exception. It is reported and turned into false, and the
    // form stays open with its entries so the user can try again.
    try {
        layouts::saveLayout(l);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("The layout was not saved; the stored layout is unchanged.\n")
                                 + e.description(),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
    ui::dialogs().msgBox(QStringLiteral("Data saved!"));
    return true;
}

// Changes the controls only; nothing is stored until Save. The print mode, the amount choice and
// the column grid are left as they are, and the grid follows the new flags when Refresh is
// pressed.
void billpageset::setDefaults()
{
    // The casts here and in tick are unchecked: a column passed to text must be a line edit and
    // one passed to tick a check box, and both must exist in m_controls.
    auto text = [this](const char* column, const char* value) {
        static_cast<QLineEdit*>(m_controls.value(QString::fromLatin1(column)))->setText(QString::fromLatin1(value));
    };
    auto tick = [this](const char* column, bool on) {
        static_cast<QCheckBox*>(m_controls.value(QString::fromLatin1(column)))->setChecked(on);
    };
    Combo1->setEditText(QStringLiteral("None"));
    // Text set from code does not pass through validateField(), so the figures here must keep its
    // limits themselves; 35 lies within the 5 to 60 allowed for items.
    text("items", "35");
    text("plength", "70");
    text("bottommargin", "0");
    text("lmargin", "0");
    text("tmargin", "0");
    Option1->setChecked(true);
    for (const char* c : {"pdis", "psno", "vline", "pdesc", "shadeeff"})
        tick(c, true);
    for (const char* c : {"manlen", "squeezedesc"})
        tick(c, false);
    for (const char* c : {"note1", "note2", "note3", "note4", "note5"})
        text(c, "");
    tick("wrap", false);
    text("invoiceAs", "Invoice No.");
    for (const char* c : {"paddr", "showdisamt", "decqty", "batchno", "expirydt", "AMTWORDS"})
        tick(c, true);
    for (const char* c : {"shownulldis", "additional"})
        tick(c, false);
    text("maxpagewidth", "0");
    tick("showmrp", false);
    text("showdescas", "Description");
    text("showcodeas", "Item");
    text("showrateas", "Rate");
    text("narration", "");
    optshowgrpcode->setChecked(true);
    optshowdirectrate->setChecked(true);
    // Clearing showtransdet also hides the Top and Bottom frame through its toggled signal.
    for (const char* c : {"showtransdet", "pqty2", "showextraqty", "showremarks", "showReceived", "hideamt", "hidert",
                          "showsize", "chkPreakpage", "showtotamt"})
        tick(c, false);
    text("showunitas", "");
    text("showtotalas", "");
    for (const char* c : {"showtaxp", "showqty2", "showqpack", "showaddp"})
        tick(c, false);
    text("qty2as", "Qty2");
    text("qtypackas", "Qty/pack");
    text("groupas", "Grp");
    text("disamtas", "Dis Amt");
    text("batchas", "Batch");
    text("taxpas", "Tax%");
    text("addpas", "Add%");
    text("expiryas", "Expiry");
    for (const char* c : {"showqtytot", "showqty2tot", "showprvbal"})
        tick(c, false);
}

// Rebuilds the columns from the ticked flags and the captions, in the order buildColumns() gives.
// Swapped positions and the lengths typed beyond the first column are lost.
void billpageset::fillColumnGrid()
{
    const QList<GridColumn> cols = buildColumns(
        [this](const char* column) {
            return static_cast<QCheckBox*>(m_controls.value(QString::fromLatin1(column)))->isChecked();
        },
        captions());
    fg1->setRows(3);
    // The first column keeps what its rows held; the others start empty.
    fg1->setCols(1);
    // Shrinking to one column and growing again discards the old columns; the caption and width of
    // the first are then overwritten in the loop.
    fg1->setCols(int(cols.size()));
    for (int i = 0; i < cols.size(); ++i) {
        fg1->setTextMatrix(0, i, cols[i].caption);
        fg1->setColWidth(i, cols[i].width);
        if (i > 0) {
            fg1->setTextMatrix(1, i, QString());
            fg1->setTextMatrix(2, i, QString());
        }
    }
}

// Works in two calls. Say column 1 is "Item" with width 90 and column 3 is "Rate" with width 60.
// The first call, on column 1, colours the cell and remembers "Item" and 90. The second, on column
// 3, gives column 1 "Rate" and 60, and column 3 "Item" and 90.
void billpageset::swapColumns()
{
    const int col = fg1->col();
    if (!m_marked) {
        fg1->setCellBackColor(QColor(255, 255, 0));
        fg1->setTextMatrix(1, col, QStringLiteral("Selected"));
        m_markedCol = col;
        // The caption and width are copied now because the swap overwrites the marked column
        // before it writes the other one.
        m_markedText = fg1->textMatrix(0, col);
        m_markedWidth = fg1->colWidth(col);
        m_marked = true;
        return;
    }
    // A second double-click on the coloured cell itself changes nothing and the mark stays. On
    // another row of the marked column the swap exchanges the column with itself, which simply
    // removes the mark.
    if (fg1->cellBackColor() == QColor(255, 255, 0))
        return;
    fg1->setTextMatrix(0, m_markedCol, fg1->textMatrix(0, col));
    fg1->setColWidth(m_markedCol, fg1->colWidth(col));
    fg1->setTextMatrix(1, m_markedCol, QString());
    fg1->setTextMatrix(0, col, m_markedText);
    fg1->setColWidth(col, m_markedWidth);
    m_marked = false;
    // The colour is set on the current cell, so the current cell has to move to the marked column.
    // All three rows are whitened because the mark may have been made in any of them. Afterwards
    // the current cell is row 2 of that column.
    fg1->setCol(m_markedCol);
    for (int r = 0; r < 3; ++r) {
        fg1->setRow(r);
        fg1->setCellBackColor(QColor(255, 255, 255));
    }
}

// Opens the editor over the current cell if manlen is ticked, the row is the length row and the
// heading is not "Description" in any mix of capitals. Otherwise the key is left untouched.
void billpageset::gridedit(int& keyAscii)
{
    auto* manual = static_cast<QCheckBox*>(m_controls.value(QStringLiteral("manlen")));
    if (!manual->isChecked() || fg1->row() != 2
        || fg1->textMatrix(0, fg1->col()).trimmed().toUpper() == QLatin1String("DESCRIPTION"))
        return;
    QString start = fg1->text().trimmed();
    // A printable key is added to the cell's text: "1.5" and the key 2 open the editor with
    // "1.52". Space, Enter and other codes up to 32 open it with the text unchanged.
    if (keyAscii > 32)
        start += QChar(keyAscii);
    // At least 40 wide, so that a length can be typed even over a very narrow column.
    zuTextBox1->setGeometry(fg1->cellLeft(), fg1->cellTop(), qMax(40, fg1->cellWidth()), fg1->cellHeight());
    zuTextBox1->setText(start);
    zuTextBox1->show();
    zuTextBox1->setFocus();
    // The key is passed by reference; zero hands it back as used, since its character is already
    // in the editor.
    keyAscii = 0;
}

void billpageset::commitEditor()
{
    // isHidden() is true only after an explicit hide, so an editor left open while another tab is
    // in front still counts as open.
    if (zuTextBox1->isHidden())
        return;
    fg1->setText(zuTextBox1->text());
    // Hidden before the cell moves: if the move enters or leaves a cell, the nested call returns
    // at the test above and does not write the text into the next cell.
    zuTextBox1->hide();
    // Steps to the next column so that lengths can be typed from left to right; in the last column
    // the cell stays where it is.
    if (fg1->col() < fg1->cols() - 1)
        fg1->setCol(fg1->col() + 1);
}

// Compares the box with the registered controls to find which limits apply; a box that matches
// none is left alone.
void billpageset::validateField(QWidget* w)
{
    auto* box = static_cast<QLineEdit*>(w);
    // A refused text is the box's own check's to answer; its figure stays as it was.
    if (!ui::ownCheckMessage(box).isEmpty())
        return;
    const double v = controls::figureIn(box);
    auto put = [box](int n) { box->setText(QString::number(n)); };
    // 72 becomes 60 and 3 becomes 0, not 5, as 0 is the entry for items that do not continue to
    // the page length. Figures from 5 to 60 stay as typed.
    if (box == m_controls.value(QStringLiteral("items"))) {
        if (v > 60)
            put(60);
        else if (v < 5)
            put(0);
    } else if (box == m_controls.value(QStringLiteral("lmargin"))) {
        if (v > 10)
            put(10);
        else if (v < 0)
            put(0);
    } else if (box == m_controls.value(QStringLiteral("tmargin")) || box == m_controls.value(QStringLiteral("bottommargin"))) {
        if (v < 0)
            put(0);
    } else if (box == m_controls.value(QStringLiteral("maxpagewidth"))) {
        // The user is asked only above 128. Answering No sets 128, and Yes keeps the larger
        // figure.
        if (v > 128
            && ui::dialogs().msgBox(QStringLiteral("Are you sure you want to have length greater than 8' Paper length"),
                                    ui::MsgButtons::YesNo)
                   == ui::MsgResult::No)
            put(128);
    }
}

void registerLayoutForms()
{
    // The factory returns a form without a code. The caller sets the code property before showing
    // it, or the first show loads the layout of an empty code.
    ui::formRegistry().add(QStringLiteral("billpageset"), [](QWidget* parent) -> QWidget* { return new billpageset(parent); });
}

}  // namespace layouts
