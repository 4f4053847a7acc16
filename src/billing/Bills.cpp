/*
 * Sets up the bill form for one transaction type and works out its discount, sales tax, round-off
 * and net amount. open() settles the transaction code, reads the settings that depend on it, and
 * then has billinit build the columns and the bill heads. From then on the amounts live in the
 * boxes themselves: formulas read other boxes, so the order of the calculations matters.
 * setGridTotals takes the sums of the lines and runs discount, tax and net in turn, while entering
 * or leaving a head's box reworks that head and the net. m_flags and m_texts hold the settings
 * read while opening, under lower-case keys.
 */
#include "billing/Bills.h"
#include "billing/orderwriter.h"

#include "billing/billformula.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "billing/headfigurebox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

namespace billing {

namespace {

// The infix is the middle part of setting keys: "is" gives syisrnamt, syismulsel and syiscodereq.
// Form types and transaction codes must stand in upper case here, since the lookups compare them
// as written.
struct BillType {
    const char* ftype;
    const char* tc;
    const char* infix;
    QColor color;
    const char* caption;
    const char* grossRound;   // the setting that takes its gross amount to a whole number
};

const BillType kTypes[] = {
    {"SALE", "SA", "is", QColor(224, 224, 224), "Sale Total", "syisrgamt"},
    {"PURC", "PU", "ip", QColor(255, 224, 192), "Purchase Total", "syiprgamt"},
    {"PURCRETU", "PR", "pr", QColor(255, 192, 255), "Purchase Return Total", "syprrgamt"},
    {"SALERETU", "SR", "sr", QColor(255, 192, 192), "Sale Return Total", "sysrrgamt"},
    {"CHALSALE", "CS", "cs", QColor(222, 231, 245), "Challan Sale Total", "sycsrgamt"},
    {"CHALRECV", "CG", "cg", QColor(192, 255, 192), "Challan Receive Total", "sycgrgamt"},
    {"CONSSALE", "OS", "os", QColor(0, 255, 255), "Consigne Sale Total", "syosrgamt"},
    // Orders: one form type, the transaction code picks the kind; both
    // kinds round their gross amount on the one order setting.
    {"SALEORDER", "SO", "so", QColor(224, 224, 224), "Sale Order Total", "sysorgamt"},
    {"SALEORDER", "PE", "pe", QColor(255, 192, 255), "purchase Order Total", "sysorgamt"},
};

// Returns the first match, so for SALEORDER, which stands twice in the table, it would give the SO
// row whichever kind is open; open() looks orders up by transaction code instead. Null for an
// unknown form type.
const BillType* typeByFtype(const QString& ftype)
{
    for (const BillType& t : kTypes)
        if (ftype == QLatin1String(t.ftype))
            return &t;
    return nullptr;
}

// Takes the code in any case and with blanks around it, unlike the lookup by form type. Null when
// the code is not in the table, so callers test the result.
const BillType* typeByTc(const QString& tc)
{
    for (const BillType& t : kTypes)
        if (tc.trimmed().toUpper() == QLatin1String(t.tc))
            return &t;
    return nullptr;
}

const QString kPercentTagStart = QStringLiteral("%`");
const QString kRoMissing = QStringLiteral(
    "BIll might not save correctly. Please add Bill item named \"RO\" for round off amount ");

// Text of a double that common::toDouble reads back to the same value.
QString plain(double v)
{
    return common::toText(QVariant(v));
}

} // namespace

Bills::Bills(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("Bills"));
    setWindowTitle(QStringLiteral("Bills"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    auto* grid = new QGridLayout(top);
    layout->addWidget(top);
    int row = 0;
    QLabel* label = nullptr;
    // The tax, excise, cess and final amount boxes hold figures the clerk
    // may type; the totals beside them are the form's own.
    static const QStringList figures{"tstaxperc", "tstaxamt", "texdutyamt", "teducessamt"};
    // Puts caption and box side by side, three pairs to a grid row: the fifth pair (row 4) lands
    // in grid row 1, columns 2 and 3. The caption is left in label, so a caller that wants to name
    // it must do so before the next place() call.
    auto place = [&](const char* name, const char* caption) {
        const QString objectName = QString::fromLatin1(name);
        QLineEdit* box = figures.contains(objectName) ? makeFigureBox(objectName, top) : makeBox(objectName, top);
        label = new QLabel(QString::fromLatin1(caption), top);
        grid->addWidget(label, row / 3, (row % 3) * 2);
        grid->addWidget(box, row / 3, (row % 3) * 2 + 1);
        ++row;
        return box;
    };
    bno = place("bno", "Bill no:");
    lblno = label;
    lblno->setObjectName(QStringLiteral("lblno"));
    tpbillno = place("tpbillno", " Billno:");
    lblpbill = label;
    lblpbill->setObjectName(QStringLiteral("lblpbill"));
    TOTQTY = place("TOTQTY", " Total Qty");
    TITEMS = place("TITEMS", "No. of Items");
    Label6 = new QLabel(QStringLiteral("Gross Total"), top);
    Label6->setObjectName(QStringLiteral("Label6"));
    grid->addWidget(Label6, 20, 0);
    tamt = place("tamt", "Amount after Discount");
    tstaxperc = place("tstaxperc", "Sale Tax %");
    tstaxamt = place("tstaxamt", "Sale Tax");
    texdutyamt = place("texdutyamt", "Excise Duty");
    teducessamt = place("teducessamt", "Education Cess");
    txttransporter = place("txttransporter", "Code");
    tnet = place("tnet", "Net Total");
    // The final amount has a frame of its own, placed on the Other
    // Information page after the heads when the site asks for it.
    FRMfinalbillamt = new QGroupBox(QStringLiteral("Final Bill Amount"), top);
    FRMfinalbillamt->setObjectName(QStringLiteral("FRMfinalbillamt"));
    zulfinalamt = makeFigureBox(QStringLiteral("zulfinalamt"), FRMfinalbillamt);
    (new QHBoxLayout(FRMfinalbillamt))->addWidget(zulfinalamt);
    FRMfinalbillamt->setVisible(false);
    for (QLineEdit* b : {TOTQTY, TITEMS, tnet, tamt})
        b->setReadOnly(true);
    buildHeader(top);
    buildLinks(top);
    buildExcise(top);
    buildFrames(top);
    buildEditors();
    buildTabs();
    buildGroupDiscount();
    buildFloatingFrames();
    // The totals come last in the tab order: Enter goes from the bill number
    // to the date and the party, not through every total.
    QWidget* last = exitButton;
    for (QWidget* w : std::initializer_list<QWidget*>{TOTQTY, TITEMS, tamt, tstaxperc, tstaxamt, texdutyamt, teducessamt,
                                                      tnet}) {
        QWidget::setTabOrder(last, w);
        last = w;
    }
    onGotFocus(zuManCessAmt, [this] { zuManCessAmt_GotFocus(); });
}

Bills::~Bills() = default;

QLineEdit* Bills::makeBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QLineEdit* Bills::makeFigureBox(const QString& name, QWidget* parent)
{
    auto* box = new HeadFigureBox(parent);
    box->setObjectName(name);
    return box;
}

double Bills::figureIn(const QLineEdit* box)
{
    return controls::figureIn(box);
}

// A listed read adds its key to m_usedSettings, which describe() prints; an unlisted one only
// returns the value. The default goes to the lookup in both cases.
QString Bills::setting(const QString& key, const QString& def, bool listed)
{
    if (!listed)
        return common::getTuningValue(key, def);
    QStringList used;
    const QString v = common::getTuningValue(key, def, &used);
    // Every listed code once, whether the cache had it or not.
    if (!m_usedSettings.contains(key, Qt::CaseInsensitive))
        m_usedSettings << key;
    return v;
}

// Keys go into m_flags in lower case whatever the spelling in the call, so code that looks in
// m_flags directly has to use lower case.
bool Bills::yesSetting(const QString& key, const QString& def, bool listed)
{
    const bool on = common::isYes(setting(key, def, listed));
    m_flags.insert(key.toLower(), on);
    return on;
}

// The braces make a search match whole codes only: {STAX} is found, {TAX} is not. buildHeads
// leaves out any head whose code stands here.
QString Bills::taxTags()
{
    return QStringLiteral("{STAX}{EXDUTYRT}{EXDUTYUT}{EXDUTY}{AFORM}{SFORM}{TRANSALE}{CHALLANNO}{CHALLANDATE}{ORDERNO}"
                          "{ORDERDATE}{EDUCESSRT}{EDUCESSCOM}{EDUCESS} ");
}

bool Bills::isOrderEntry() const
{
    return isOrderTc(tc);
}

bool Bills::keepsOrders() const
{
    return isOrderEntry() || savedTable().compare(QLatin1String("OrderM"), Qt::CaseInsensitive) == 0;
}

bool Bills::entersBatchesByHand() const
{
    const QString t = tc.trimmed().toUpper();
    return t == QLatin1String("PU") || t == QLatin1String("PR");
}

QString Bills::savedTable() const
{
    return billHeaderTable(tc);
}

QString Bills::savedDateColumn() const
{
    return billDateColumn(tc);
}

QString Bills::savedLinesTable() const
{
    return isOrderTc(tc) ? QStringLiteral("ordertr") : QStringLiteral("billtr");
}

void Bills::open()
{
    INSIDELOAD = true;
    m_lineTax = yesSetting(QStringLiteral("syisCHEMtax"), QString(), false);
    tstaxperc->setEnabled(!m_lineTax);
    // Both order kinds share one form type, so for them the caller must set tc before open(). For
    // other known form types tc is taken from the table, whatever it held; an unknown type keeps
    // the caller's tc.
    const BillType* type = ftype == QLatin1String("SALEORDER") ? typeByTc(tc) : typeByFtype(ftype);
    if (type)
        tc = QString::fromLatin1(type->tc);
    m_usedSettings.clear();
    // Which keys are read, and some of their names, depend on tc, so it must be settled before
    // this call.
    readSettings();
    if (type) {
        m_backColor = type->color;
        QPalette pal = palette();
        pal.setColor(QPalette::Window, m_backColor);
        setPalette(pal);
        setAutoFillBackground(true);
        Label6->setText(QString::fromLatin1(type->caption));
    }
    m_qtyFactor = 1;
    // The entry is held to the size of the billno column the number is saved in; 10 stands when
    // there is no connection, no such table or no size given.
    int width = 10;
    if (gDbConnection && gDbConnection->tableExists(savedTable()))
        for (const db::ColumnInfo& c : gDbConnection->columns(savedTable()))
            if (c.name.compare(QLatin1String("billno"), Qt::CaseInsensitive) == 0 && c.definedSize > 0)
                width = c.definedSize;
    bno->setMaxLength(width);
    tpbillno->setMaxLength(15);
    // Noted before set-up runs, so the state the box had on opening decides whether it gets the
    // focus at the end.
    const bool bnoEnabled = bno->isEnabled();
    billinit();
    resetGridColumns();
    if (!billno.trimmed().isEmpty())
        bno->setText(billno);
    // Set-up is over: the pages' own focus moves run from here on.
    loading = false;
    if (bnoEnabled)
        setFocusTo(bno);
}

void Bills::readSettings()
{
    const QString t = tc.trimmed().toUpper();
    const BillType* type = typeByTc(t);
    const bool sale = t == QLatin1String("SA");
    // When the condition is false nothing is read at all: the key gets no entry in m_flags and
    // does not show among the used settings.
    auto flagIf = [&](bool when, const char* key, const char* def) {
        if (when)
            yesSetting(QString::fromLatin1(key), QString::fromLatin1(def));
    };
    flagIf(sale || t == QLatin1String("SR"), "syisbehalf", "N");
    flagIf(true, "SYISAPPRATE", "N");
    flagIf(true, "syiseditamt", "N");
    flagIf(true, "syisaddexam", "N");
    syisrqpack = yesSetting(QStringLiteral("syisrqpack"), QStringLiteral("N"));
    syissupplr = yesSetting(QStringLiteral("syissupplr"), QStringLiteral("N"));
    flagIf(true, "syiszeroit", "N");
    syisntcatat = yesSetting(QStringLiteral("syisntcatat"), QStringLiteral("Y"));
    flagIf(true, "syiscounter", "N");
    syispbillno = yesSetting(QStringLiteral("syispbillno"), QStringLiteral("N"));
    m_texts.insert(QStringLiteral("sydisc"), plain(common::toDouble(setting(QStringLiteral("sydisc"), QString()))));
    flagIf(true, "syisbatpurc", "N");
    flagIf(true, "syislinkord", "N");
    flagIf(true, "SYISWARRTY", "N");
    m_texts.insert(QStringLiteral("syiscodefl1"), setting(QStringLiteral("syiscodefl1"), QString()));
    if (sale) {
        flagIf(true, "syisschemed", "N");
        yesSetting(QStringLiteral("SYSCHCOR"), QString(), false);
        flagIf(true, "syisdiffpar", "N");
        flagIf(true, "syisautocr", "N");
        flagIf(true, "syisautofrt", "N");
        m_texts.insert(QStringLiteral("syisfrtcode"), setting(QStringLiteral("syisfrtcode"), QString()));
        flagIf(true, "SYISRORATE", "N");
        flagIf(true, "SYISROIAMT", "N");
    }
    flagIf(true, "sylmshspac", "N");
    flagIf(true, "syipstpdate", "N");
    flagIf(true, "syispaymd", "N");
    flagIf(true, "sytransdetl", "N");
    flagIf(sale, "syischbase", "N");
    flagIf(true, "syipfinal", "N");
    // roundSetting builds this same key when the net is worked out; change the two together, or
    // the flag is no longer found.
    if (type)
        yesSetting(QStringLiteral("sy") + QString::fromLatin1(type->infix) + QStringLiteral("rnamt"), QStringLiteral("N"));
    if (sale)
        syimSTcat = yesSetting(QStringLiteral("syimSTcat"), QStringLiteral("N"));
    // Only the letter Y switches this on. yesSetting leaves that decision to common::isYes, so it
    // is not used here.
    m_flags.insert(QStringLiteral("syimclexqty"),
                   setting(QStringLiteral("syimclexqty"), QString()).trimmed().toUpper() == QLatin1String("Y"));
    m_texts.insert(QStringLiteral("syimbatchw"), setting(QStringLiteral("syimbatchw"), QString()));
    if (type) {
        const QString infix = QString::fromLatin1(type->infix);
        // The value is not kept; the call still records the key among the used settings.
        setting(QStringLiteral("sy") + infix + QStringLiteral("mulsel"), QString());
        yesSetting(QStringLiteral("sy") + infix + QStringLiteral("codereq"), QStringLiteral("Y"));
    }
    m_texts.insert(QStringLiteral("syppamtmul"), setting(QStringLiteral("syppamtmul"), QStringLiteral("1")));
    m_flags.insert(QStringLiteral("syimreord"),
                   setting(QStringLiteral("syimreord"), QString()).trimmed().toUpper() == QLatin1String("Y"));
    m_texts.insert(QStringLiteral("syimwarn"), setting(QStringLiteral("syimwarn"), QStringLiteral("N")).trimmed().toUpper());
    m_texts.insert(QStringLiteral("syprogtype"), setting(QStringLiteral("syprogtype"), QString(), false).toUpper());
}

// Empty for an unknown transaction code. SO and PE both give sysorgamt here, whereas roundSetting
// gives each its own key, sysornamt and sypernamt.
QString Bills::grossRoundSetting() const
{
    const BillType* type = typeByTc(tc);
    return type ? QString::fromLatin1(type->grossRound) : QString();
}

QString Bills::roundSetting() const
{
    const BillType* type = typeByTc(tc);
    return type ? QStringLiteral("sy") + QString::fromLatin1(type->infix) + QStringLiteral("rnamt") : QString();
}

void Bills::billinit()
{
    INSIDELOAD = true;
    m_roundSalesTax = yesSetting(QStringLiteral("syisrndst"), QStringLiteral("N"));
    // Has to follow readSettings, which sets syispbillno from its own setting and would undo this.
    // The switch only turns the flag on, never off.
    if (yesSetting(QStringLiteral("syisexdtl"), QStringLiteral("N")))
        syispbillno = true;
    buildColumns();
    buildHeads();
}

void Bills::buildHeads()
{
    // The old heads go before the connection is tested, so without a database the form ends up
    // with no heads rather than those of the type opened before.
    m_heads.clear();
    clearHeadPage();
    if (!gDbConnection)
        return;
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select billhdma.code, billhdma.name, billhdma.type, billhdma.drcr, billhdma.amtp, "
                       "billhdma.roundf, billhdma.formula, billhdma.vcode, billhdma.valid, billhdma.whenfunc, "
                       "billhdma.isreqd, billhduse.pos from billhduse inner join billhdma on billhduse.bcode = "
                       "billhdma.code where billhduse.tc = ? order by billhduse.pos"),
        db::CursorType::Static, db::LockType::ReadOnly, {tc.trimmed()});
    const QString tags = taxTags();
    bool framesPlaced = false;
    for (; readsBillHeads() && !rs.eof(); rs.moveNext()) {
        billhd h;
        h.code = common::toText(rs.value(0)).trimmed().toUpper();
        h.nam = common::toText(rs.value(1)).trimmed();
        // The type as stored: only "C" and "N" get entry boxes.
        h.typ = common::toText(rs.value(2)).trimmed();
        // Upper case matters: updtNetAmt adds for C and subtracts for D by exact comparison, and a
        // head with anything else does not change the net.
        h.drcr = common::toText(rs.value(3)).trimmed().toUpper();
        h.perc = common::toText(rs.value(4)).trimmed().toUpper() == QLatin1String("Y") ? QStringLiteral("Y")
                                                                                       : QStringLiteral("N");
        h.roundoff = common::toText(rs.value(5)).trimmed().toUpper() == QLatin1String("Y");
        // Only heads of type N carry a formula; for the others workOutHead finds it empty and
        // leaves their boxes alone.
        h.formula = h.typ == QLatin1String("N") ? common::toText(rs.value(6)) : QString();
        h.vcode = common::toText(rs.value(7)).trimmed();
        h.validfunc = common::toText(rs.value(8)).trimmed();
        h.whenfunc = common::toText(rs.value(9)).trimmed();
        h.isReqd = common::isYes(common::toText(rs.value(10)));
        h.POS = int(common::toDouble(rs.value(11)));
        // A head set up twice for a bill type keeps its first row.
        if (h.code.isEmpty() || tags.contains(QLatin1Char('{') + h.code + QLatin1Char('}')) || m_heads.contains(h.code))
            continue;
        // The rows come sorted by position, so the negative ones are placed first and the header
        // frames go in once, ahead of the first head at zero or above. Positions -2, -1, 5, 7 give
        // two heads, the frames, then two heads.
        if (h.POS >= 0 && !framesPlaced) {
            placeHeaderFrames();
            framesPlaced = true;
        }
        placeHeadRow(h, h.POS < 0);
        // Copied first because the next line moves h away, and its code with it.
        const QString key = h.code;
        m_heads.add(std::move(h), key);
    }
    // With no heads, or only negative positions, the loop never reached the frames, so they are
    // placed here.
    if (!framesPlaced)
        placeHeaderFrames();
    placeFinalAmount();
    fixTabOrder();
}

// Works from the tag of an amount box, which is the bare head code. The tag of a percent box, such
// as %`DISC, matches no head, so such a box runs no routine.
void Bills::runHeadRoutine(QLineEdit* box, bool valid)
{
    const QString code = ui::tag(box).trimmed().toUpper();
    if (m_heads.contains(code))
        callRoutine(valid ? m_heads.item(code).validfunc : m_heads.item(code).whenfunc);
}

double Bills::boxValue(const QLineEdit* box) const
{
    return figureIn(box);
}

QString Bills::evalformula(const QString& strform)
{
    const FormulaValue r = evalFormula(strform, [this](const QString& term) -> std::optional<double> {
        if (term == QLatin1String("XAMT"))
            return m_grossTotal;
        if (term == QLatin1String("STAX"))
            return boxValue(tstaxamt);
        if (term == QLatin1String("EXCISE"))
            return boxValue(texdutyamt);
        if (term == QLatin1String("CESS"))
            return boxValue(teducessamt);
        if (term == QLatin1String("TRANSALE"))
            return boxValue(txttransporter);
        if (term == QLatin1String("XQTY"))
            return boxValue(TOTQTY);
        // Tried after the fixed names, so a head coded CESS could not be reached by that term. A
        // head's amount is taken as its box shows it now; it is not worked out anew for the
        // formula.
        if (m_heads.contains(term))
            return boxValue(m_heads.item(term).cntVal);
        return std::nullopt;
    });
    return plain(r.value);
}

// Writes the head's amount box from its formula. False means the head is unknown or has no formula
// and nothing was changed, which lets the focus handlers skip the new net and leave a typed amount
// standing.
bool Bills::workOutHead(const QString& code)
{
    if (!m_heads.contains(code))
        return false;
    billhd& h = m_heads.item(code);
    const QString formula = h.formula.trimmed();
    if (formula.isEmpty())
        return false;
    // A term left open is never valued; say so once, naming the head.
    if (formula.lastIndexOf(QLatin1Char('{')) > formula.lastIndexOf(QLatin1Char('}'))
        && !m_warnedFormulas.contains(h.code)) {
        m_warnedFormulas.insert(h.code);
        ui::dialogs().msgBox(QStringLiteral("The formula of bill head ") + h.nam + QStringLiteral(" (") + h.code
                                 + QStringLiteral(") has a term without its closing brace: ") + formula
                                 + QStringLiteral(". That term counts nothing."),
                             ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
    }
    double value = common::toDouble(evalformula(formula));
    // For a percent head the factor cancels the division by 100 below, which makes the percent box
    // a rate per unit: quantity 12 at 5 gives 12 * 100 * 5 / 100 = 60. It applies only when {XQTY}
    // is the whole formula.
    if (formula.toUpper() == QLatin1String("{XQTY}"))
        value *= 100;
    if (h.perc == QLatin1String("Y")) {
        auto* percBox = qobject_cast<QLineEdit*>(h.cntPerc.control());
        value = value * (percBox ? figureIn(percBox) : common::toDouble(h.cntPerc.value())) / 100;
        if (h.roundoff)
            value = vb::round(value);
    }
    if (h.cntVal)
        h.cntVal->setText(plain(value));
    return true;
}

// A DISC head with a formula and a percentage is worked out again on each call, replacing what its
// amount box held; any other DISC amount is taken as it stands. With a formula of {XAMT}, a gross
// of 1000 and 5 percent, the head gets 50 and tamt shows 950.00. Without a DISC head tamt shows
// the gross.
void Bills::UPDTDISCAMT()
{
    double disc = 0;
    bool hasDisc = m_heads.contains(QStringLiteral("DISC"));
    if (hasDisc) {
        billhd& h = m_heads.item(QStringLiteral("DISC"));
        if (!h.formula.trimmed().isEmpty() && h.perc == QLatin1String("Y")) {
            auto* percBox = qobject_cast<QLineEdit*>(h.cntPerc.control());
            double v = common::toDouble(evalformula(h.formula)) * boxValue(percBox) / 100;
            if (h.roundoff)
                v = vb::round(v);
            if (h.cntVal)
                h.cntVal->setText(plain(v));
        }
        disc = boxValue(h.cntVal);
    }
    tamt->setText(vb::format(m_grossTotal - disc, hasDisc ? QStringLiteral("###############.#0")
                                                           : QStringLiteral("#####################.#0")));
}

// The row asked for is the head code joined to the transaction code: STAX on a SA bill reads the
// formula of STAXSA. Without a connection the answer is empty, which updtstaxamt treats as no
// formula.
QString Bills::GETBILLHDFORMULA(const QString& hcode)
{
    if (!gDbConnection)
        return QString();
    return common::toText(gDbConnection->scalar(QStringLiteral("select formula from billhdma where code = ?"),
                                                {hcode.trimmed().toUpper() + tc.trimmed().toUpper()}));
}

// Each line is taxed at its own rate: 200 at 5 percent and 100 at 12 percent give 10 + 12 = 22.
double Bills::gettotalstaxamt() const
{
    double total = 0;
    for (const LineTax& l : m_lines)
        total += l.taxp / 100 * l.amt;
    return total;
}

// The tax comes from the first source that applies: the lines' own rates, the STAX formula times
// the percent box, or that percentage of the gross. The last ignores the discount: 1000 at 5
// percent gives 50 even when 100 is taken off. With recalcamt false the box keeps its figure.
void Bills::updtstaxamt(bool recalcamt)
{
    if (!recalcamt)
        return;
    double amount = 0;
    if (common::isYes(common::getTuningValue(QStringLiteral("syischemtax"), QString()))) {
        amount = gettotalstaxamt();
    } else {
        const QString formula = GETBILLHDFORMULA(QStringLiteral("STAX"));
        if (!formula.trimmed().isEmpty())
            amount = common::toDouble(evalformula(formula)) * boxValue(tstaxperc) / 100;
        else
            amount = boxValue(tstaxperc) / 100 * m_grossTotal;
    }
    tstaxamt->setText(plain(amount));
    if (m_roundSalesTax)
        tstaxamt->setText(plain(vb::round(boxValue(tstaxamt))));
}

void Bills::updtNetAmt()
{
    UPDTDISCAMT();
    const QString t = tc.trimmed().toUpper();
    // Excise duty and cess count towards the net on every purchase bill, and on other types only
    // when syisaddexam is on.
    const bool addExcise = t == QLatin1String("PU") || flag(QStringLiteral("syisaddexam"));
    // The round-off head RO is left out on the first pass, since its box may still hold the
    // previous round-off, and that would distort the new one. It is added whatever its D or C
    // says, because its amount carries its own sign.
    auto netWith = [&](bool countRo) {
        double net = m_grossTotal;
        for (qsizetype i = 1; i <= m_heads.count(); ++i) {
            const billhd& h = m_heads.item(i);
            if (h.typ != QLatin1String("N"))
                continue;
            if (h.code == QLatin1String("RO")) {
                if (countRo)
                    net += boxValue(h.cntVal);
                continue;
            }
            if (h.drcr == QLatin1String("D"))
                net -= boxValue(h.cntVal);
            else if (h.drcr == QLatin1String("C"))
                net += boxValue(h.cntVal);
        }
        net += boxValue(tstaxamt);
        if (addExcise)
            net += boxValue(texdutyamt) + boxValue(teducessamt);
        return net;
    };
    double net = netWith(false);
    const QString rnKey = roundSetting();
    if (!rnKey.isEmpty() && flag(rnKey)) {
        if (m_heads.contains(QStringLiteral("RO"))) {
            billhd& ro = m_heads.item(QStringLiteral("RO"));
            // A net of 1000.40 gives a round-off of -0.40 and 1000.60 gives 0.40. The second pass
            // reads the box back, so the net includes exactly the figure shown.
            if (ro.cntVal)
                ro.cntVal->setText(vb::format(vb::round(vb::round(net) - net, 2), QStringLiteral("###.#0")));
            net = netWith(true);
        } else {
            ui::dialogs().msgBox(kRoMissing, ui::MsgButtons::OK);
        }
    }
    m_netAmount = net;
    tnet->setText(plain(net));
    TITEMS->setText(QString::number(lineCount()));
    updtallamt();
    // On a purchase bill that is not new, with syipfinal on, the final amount is left as it is; in
    // every other case it follows the net.
    if (!(!m_newBill && t == QLatin1String("PU") && flag(QStringLiteral("syipfinal"))))
        zulfinalamt->setText(plain(net));
}

// Entering an amount box works out its formula again, replacing the figure in it. Percent boxes
// are passed over, as their figure is typed.
void Bills::zubhead1_GotFocus(QLineEdit* box)
{
    const QString tag = ui::tag(box);
    if (tag.startsWith(QLatin1Char('%')))
        return;
    if (workOutHead(tag.trimmed().toUpper())) {
        // The amount worked out is the box's figure, as if it had held it.
        if (auto* figure = qobject_cast<controls::zuTextBox*>(box))
            figure->setEntryFigure(figure->text());
        updtNetAmt();
    }
}

void Bills::zubhead1_LostFocus(QLineEdit* box)
{
    // Runs ahead of the head's own formula because it also refreshes the discount, which that
    // formula may use.
    updtNetAmt();
    const QString tag = ui::tag(box);
    if (tag.startsWith(QLatin1Char('%'))) {
        // The head code follows the backquote in the tag: %`DISC gives DISC. A changed percentage
        // alters that head's amount, hence the second net.
        const QString code = tag.section(QLatin1Char('`'), 1, 1).trimmed().toUpper();
        if (workOutHead(code))
            updtNetAmt();
        return;
    }
    updtNetAmt();
}

// Each time the box is entered its content is replaced by duty times rate: 200 at 3 gives 6.00.
void Bills::zuManCessAmt_GotFocus()
{
    zuManCessAmt->setText(
        vb::format(boxValue(texduty) * boxValue(zumanCessRate) / 100, QStringLiteral("###########.#0")));
}

// The lines are stored first because the tax may be summed from them. Discount comes before tax,
// as a tax formula can name the DISC head, and the net comes last because it adds up the results
// of both.
void Bills::setGridTotals(double rawGross, double totalQty, const std::vector<LineTax>& lines)
{
    m_lines = lines;
    m_rawGross = rawGross;
    // All later amounts start from the gross cut to two decimals, 1000.456 becoming 1000.46; the
    // unrounded sum stays in m_rawGross.
    m_grossTotal = common::toDouble(vb::format(rawGross, QStringLiteral("###############.#0")));
    TOTQTY->setText(plain(totalQty));
    UPDTDISCAMT();
    updtstaxamt(true);
    updtNetAmt();
}

QString Bills::describe() const
{
    QStringList out;
    // isHidden gives a widget's own state. isVisible would say no for every box as long as the
    // form itself is not on screen.
    out << QStringLiteral("ftype: ") + ftype << QStringLiteral("tc: ") + tc
        << QStringLiteral("back colour: %1,%2,%3").arg(m_backColor.red()).arg(m_backColor.green()).arg(m_backColor.blue())
        << QStringLiteral("caption: ") + windowTitle()
        << QStringLiteral("lblno: ") + lblno->text() << QStringLiteral("labsaleac: ") + labsaleac->text()
        << QStringLiteral("tpbillno shown: ") + (tpbillno->isHidden() ? QStringLiteral("N") : QStringLiteral("Y"))
        << QStringLiteral("Label12 shown: ") + (Label12->isHidden() ? QStringLiteral("N") : QStringLiteral("Y"))
        << QStringLiteral("Label6: ") + Label6->text()
        << QStringLiteral("bno max length: %1").arg(bno->maxLength())
        << QStringLiteral("tpbillno max length: %1").arg(tpbillno->maxLength())
        << QStringLiteral("tstaxperc enabled: ") + (tstaxperc->isEnabled() ? QStringLiteral("Y") : QStringLiteral("N"))
        << QStringLiteral("settings used: ") + m_usedSettings.join(QLatin1Char(' '));
    QStringList on;
    for (auto it = m_flags.cbegin(); it != m_flags.cend(); ++it)
        if (it.value())
            on << it.key();
    // Sorted so that the line does not depend on the order in which the flags are kept.
    on.sort();
    out << QStringLiteral("flags on: ") + on.join(QLatin1Char(' '));
    out << QStringLiteral("columns:");
    // The columns and heads are counted from 1, so the loops run up to and including count().
    for (qsizetype i = 1; i <= m_columns.count(); ++i) {
        const common::GridBill& c = m_columns.item(i);
        out << QStringLiteral("  %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9")
                   .arg(c.ColIndex)
                   .arg(c.cap, c.Fname)
                   .arg(c.Length)
                   .arg(c.typ, c.colenable ? QStringLiteral("edit") : QStringLiteral("fixed"), c.cwhen, c.cvalid,
                        c.itemfld)
                   + QStringLiteral(" | align %1%2").arg(c.colalignment).arg(c.hasfocus ? QString() : QStringLiteral(" | no focus"));
    }
    out << QStringLiteral("heads:");
    for (qsizetype i = 1; i <= m_heads.count(); ++i) {
        const billhd& h = m_heads.item(i);
        out << QStringLiteral("  %1 | %2 | %3 | %4 | perc %5 | round %6 | %7 | value tag %8 | perc tag %9")
                   .arg(h.code, h.nam, h.typ, h.drcr, h.perc, h.roundoff ? QStringLiteral("Y") : QStringLiteral("N"),
                        h.formula.trimmed(), h.cntVal ? ui::tag(h.cntVal) : QString(),
                        h.cntPerc.control() ? ui::tag(h.cntPerc.control()) : QString());
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace billing
