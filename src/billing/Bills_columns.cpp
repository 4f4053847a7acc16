// The grid columns of the bill form per bill type, and the switches that the
// cell checks read, all decided once when the form opens.
#include "billing/Bills.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace billing {

namespace {

// The line's account column: an order to a supplier names the purchase account.
QString accountCaption(const QString& t)
{
    return t == QLatin1String("PE") ? QStringLiteral("purchaseac") : QStringLiteral("saleac");
}

// Accepts "y" or " Y " as well as "Y"; anything longer, such as "Yes", counts as off.
bool yUpper(const QString& v)
{
    return v.trimmed().toUpper() == QLatin1String("Y");
}

} // namespace

// Takes no default, unlike setting(), so a switch read through here is off until a value is stored
// for it.
QString Bills::cacheValue(const QString& key) const
{
    // A key missing from the cache counts as not set; the form still opens.
    if (const common::syprop* p = gSettings.find(key))
        return p->varval;
    return QString();
}

// Passes a column on to the shared grid helper. cvalid and cwhen are the names of the checks for
// the cell, such as "chkQtyValid", or empty for none. A length of 0 still registers the column, so
// code can keep data in it while it takes no room on screen.
void Bills::addColumn(const QString& cap, const QString& fname, int length, const QString& cvalid,
                      const QString& cwhen, const QString& typ, bool enable, const QString& itemfld, int align,
                      bool focus)
{
    // A field is one column: the discount percentage that two switches of a
    // purchase bill can ask for stays where the first one put it.
    if (m_columns.contains(fname))
        return;
    common::addGridColumn(m_columns, cap, fname, short(length), cvalid, cwhen, typ, -1, enable, true, itemfld,
                          short(align), focus);
}

// Sets up the form for the bill type in tc. The general switches come first because addTypeColumns
// reads them while it decides on columns, among them syisrqsno, sygmbar, syschcor and the widths.
// Flags that only some types set, such as syimmnrate and staxreq, are put back to their off state
// before that call, or a type that does not touch them would keep an earlier value.
void Bills::buildColumns()
{
    m_columns.clear();
    const QString t = tc.trimmed().toUpper();
    loading = true;
    m_locked = false;
    syistrman = yesSetting(QStringLiteral("syistrman"), QStringLiteral("N"));
    syisscheme = yesSetting(QStringLiteral("syisscheme"), QStringLiteral("N"));
    syisautobat = yesSetting(QStringLiteral("syisautobat"), QStringLiteral("N"));
    const bool schcor = common::isYes(setting(QStringLiteral("SYSCHCOR"), QString(), false));
    // Scheme correction works on sales only, even if the setting is on. A sale return therefore
    // gets the free-item widths below only through syisscheme.
    syschcor = schcor && t == QLatin1String("SA");
    // The free-item columns are added for every type by addTrailingColumns; these widths of 0 keep
    // them out of sight when no scheme switch is on.
    m_freeWidth = (syschcor || syisscheme) ? 10 : 0;
    m_freeFlagWidth = (syschcor || syisscheme) ? 5 : 0;
    excisepost = false;
    syisexdtl = yesSetting(QStringLiteral("syisexdtl"), QStringLiteral("N"));
    // Excise detail needs the purchase bill number, so it forces the Purchase SNo column on as
    // well as the excise posting.
    if (syisexdtl) {
        syispbillno = true;
        excisepost = true;
    }
    setting(QStringLiteral("syisexdet"), QStringLiteral("N"));
    syisrqsno = yesSetting(QStringLiteral("syisrqsno"), QStringLiteral("N"));
    setting(QStringLiteral("sylmsubparty"), QString());
    setting(QStringLiteral("sybilltype"), QString());
    setting(QStringLiteral("syissavebill"), QString());
    syimmnrate = false;
    // The form type decides first and the bill type only after it. A challan whose ftype is none
    // of the four names reads sycsgrpwise, and a type that matches no branch keeps the syosgrpwise
    // key set here.
    QString grpKey = QStringLiteral("syosgrpwise");
    if (ftype == QLatin1String("SALE") || ftype == QLatin1String("SALERETU"))
        grpKey = QStringLiteral("syisgrpwise");
    else if (ftype == QLatin1String("PURC") || ftype == QLatin1String("PURCRETU"))
        grpKey = QStringLiteral("syipgrpwise");
    else if (t == QLatin1String("CS") || t == QLatin1String("CG"))
        grpKey = QStringLiteral("sycsgrpwise");
    grpwise = yesSetting(grpKey, QStringLiteral("N"));
    sygmbar = setting(QStringLiteral("sygmbar"), QString()).trimmed().toUpper();
    const bool expiry = setting(QStringLiteral("syisexpdt"), QString()).toUpper() == QLatin1String("Y");
    // The expiry column is registered in either case; without the switch it has no width and
    // cannot be edited. The width of 11 equals the length of the dd/MMM/yyyy text that chkexpdt
    // writes.
    m_expiryWidth = expiry ? 11 : 0;
    m_expiryEditable = expiry;
    // Copied before the type's columns are built. The purchase excise switch that addPurchaseSide
    // reads later can still turn on excisepost, but it does not change cesspost.
    cesspost = excisepost;
    staxreq = false;
    syisbilltype.clear();

    addTypeColumns(t);
    // A bill reads its type's key straight from the settings (no default, on
    // only for "Y"); an order asks for the order key with its default.
    const QString roundKey = grossRoundSetting();
    // An empty key means there is no rounding switch to read for this bill, so rounding is off.
    if (roundKey.isEmpty())
        syisrgamt = false;
    else if (isOrderEntry())
        syisrgamt = yesSetting(roundKey, QStringLiteral("N"));
    else
        syisrgamt = yUpper(cacheValue(roundKey));
}

// Both conditions must hold: the key is a known tuning key and its stored value is Y. A value
// stored under an unknown key has no effect.
bool Bills::discountSwitch(const QString& key)
{
    return common::isTuningKey(key) && yUpper(cacheValue(key));
}

// Sends the bill type to one of two builders. The five types named here use the sale layout and
// everything else falls to the purchase layout, so a new sale-like type has to be added to this
// test. The shared columns go in last and thus stand after those of the type.
void Bills::addTypeColumns(const QString& t)
{
    if (t == QLatin1String("SA") || t == QLatin1String("SR") || t == QLatin1String("CS") || t == QLatin1String("OS")
        || t == QLatin1String("SO"))
        addSaleSide(t);
    else
        addPurchaseSide(t);
    addTrailingColumns();
}

// Builds the columns for sales, returns, challans, consignee sales and sale orders. A sale reads
// its switches through the settings reader with defaults, while most other types read the cache
// under a key made from their own code. The sequence of addColumn calls is the sequence of the
// columns, so moving a block moves its column.
void Bills::addSaleSide(const QString& t)
{
    const bool sale = t == QLatin1String("SA");
    // Becomes the middle of the setting keys: for type CS the code switch is sycscodereq and the
    // description switch sycsdescr.
    const QString in = t.toLower();   // sr, cs, os
    const bool editAmount = flag(QStringLiteral("syiseditamt"));
    const bool perLineAccount = flag(QStringLiteral("sylmshspac"));
    // The account column is added whether or not accounts are kept per line. Without the switch
    // its width is 0 and it cannot be edited.
    const int saleacWidth = perLineAccount ? 10 : 0;
    const QString none;
    auto present = [](const QString& key) { return common::isTuningKey(key); };
    // Field-list columns: "item field|caption"; a value without a bar is both.
    auto fieldColumn = [&](const QString& fname, const QString& value, int align) {
        // A blank setting means the column is not wanted. With "fld2|Size" the cell is tied to the
        // item field fld2 and headed Size.
        const QString v = value.trimmed();
        if (v.isEmpty())
            return;
        addColumn(common::getToken(2, v, QStringLiteral("|")), fname, 10, none, none, QStringLiteral("C"), true,
                  common::getToken(1, v, QStringLiteral("|")), align);
    };

    if (sale) {
        // Turns on the minimum-rate tests in chkrateValid and chkdiscpValid. buildColumns has just
        // set it to false, so types that do not read it leave them off.
        syimmnrate = yesSetting(QStringLiteral("syimmnrate"), QStringLiteral("N"));
        setWindowTitle(QStringLiteral("Sale Entry ...."));
        lblno->setText(QStringLiteral("Bill no:"));
        labsaleac->setText(QStringLiteral("Sale A/c"));
        syisbilltype = setting(QStringLiteral("syisbilltype"), QStringLiteral("S"));
        // A sale and a sale order fall back to "N" here; the other types of this builder read
        // their own key from the cache and get an empty text when it is not there.
        dprnd = setting(QStringLiteral("syisdprnd"), QStringLiteral("N"));
        m_roundSalesTax = yesSetting(QStringLiteral("syisrndst"), QStringLiteral("N"));
        setting(QStringLiteral("syisswqtyp"), QStringLiteral("N"));
        setting(QStringLiteral("syislnitpb"), QStringLiteral("N"));
    } else if (t == QLatin1String("SR")) {
        setWindowTitle(QStringLiteral("Sale Return Entry ...."));
        lblno->setText(QStringLiteral("Sno: "));
        labsaleac->setText(QStringLiteral("Sale Retu A/c"));
        showPartyBill(true);
        dprnd = cacheValue(QStringLiteral("sysrdprnd")).trimmed().toUpper();
    } else if (t == QLatin1String("CS")) {
        setWindowTitle(QStringLiteral("Challan Sale Entry ...."));
        lblno->setText(QStringLiteral("Challan No:"));
        labsaleac->setText(QStringLiteral("Challan A/c"));
        showPartyBill(false);
        dprnd = cacheValue(QStringLiteral("sycsdprnd")).trimmed();
        // A challan settles the sales-tax switch here, while a sale and a sale return do so after
        // their columns are built.
        staxreq = yUpper(cacheValue(QStringLiteral("sycsstaxreq")));
    } else if (t == QLatin1String("SO")) {
        syimmnrate = yesSetting(QStringLiteral("syimmnrate"), QStringLiteral("N"));
        setWindowTitle(QStringLiteral("Sale Order Entry ...."));
        lblno->setText(QStringLiteral("Order Sno:"));
        labsaleac->setText(QStringLiteral("Sale Order A/c"));
        txtterm->setVisible(true);
        lblterm->setVisible(true);
        saveprint->setText(QStringLiteral("&Preview"));
        Cmdlabels->setVisible(true);
        previewHint();
        syisbilltype = setting(QStringLiteral("syisbilltype"), QStringLiteral("S"));
        dprnd = setting(QStringLiteral("syisdprnd"), QStringLiteral("N"));
        m_roundSalesTax = yesSetting(QStringLiteral("syisrndst"), QStringLiteral("N"));
        showPartyBill(true);
    } else {
        setWindowTitle(QStringLiteral("Consignee Sale Entry ...."));
        lblno->setText(QStringLiteral("Challan No:"));
        labsaleac->setText(QStringLiteral("Challan A/c"));
        showPartyBill(false);
        dprnd = cacheValue(QStringLiteral("syosdprnd")).trimmed();
    }
    // Only sales and sale returns can have the serial number, barcode, second and third code, and
    // Add(%) columns; the other types of this builder skip them even when the setting is on.
    const bool numbered = sale || t == QLatin1String("SR");
    const int a0 = sale ? 0 : -1;
    if (numbered && syisrqsno)
        addColumn(QStringLiteral("sno"), QStringLiteral("sno"), 5, none, none, QStringLiteral("C"), false, none, 1);
    if (numbered && sygmbar == QLatin1String("Y"))
        addColumn(QStringLiteral("BARCODE"), QStringLiteral("BARCODE"), 10, QStringLiteral("chkBARValid"),
                  QStringLiteral("chkBARWHEN"), QStringLiteral("C"), true, none, a0);
    // A sale order reads the sale bill's item switches, the ones a new
    // database holds.
    const bool saleKeys = sale || t == QLatin1String("SO");
    // The default is reversed between the two groups: a sale or sale order shows item codes unless
    // told not to, and the other types show them only when told to. The checks look for this
    // column before they read stock, unit weight or minimum rate, so without it those rules have
    // nothing to work on.
    const bool codeColumn = saleKeys ? yesSetting(QStringLiteral("syiscodereq"), QStringLiteral("Y"))
                                 : present(QStringLiteral("sy") + in + QStringLiteral("codereq"))
                                       && yUpper(cacheValue(QStringLiteral("sy") + in + QStringLiteral("codereq")));
    if (codeColumn)
        addColumn(QStringLiteral("Item no"), QStringLiteral("icode"), 15, QStringLiteral("chkItemValid"),
                  QStringLiteral("chkItemWhen"), QStringLiteral("C"), true, none, a0);
    // For a sale or sale order the description is always present and the switch only decides
    // whether it can be edited. For the other types the key must also be a known tuning key, or
    // there is no column.
    if (saleKeys) {
        addColumn(QStringLiteral("Description"), QStringLiteral("desc"), 40, none, QStringLiteral("chkDescWhen"),
                  QStringLiteral("C"), yesSetting(QStringLiteral("syisdescr"), QStringLiteral("Y")), none, sale ? 0 : -1);
    } else if (present(QStringLiteral("sy") + in + QStringLiteral("descr"))) {
        addColumn(QStringLiteral("Description"), QStringLiteral("desc"), 40, none, QStringLiteral("chkDescWhen"),
                  QStringLiteral("C"), yUpper(cacheValue(QStringLiteral("sy") + in + QStringLiteral("descr"))), none,
                  -1);
    }
    if (sale) {
        // A sale can have three extra item fields, the other types two. Setting number i fills
        // column fld followed by i, so leaving setting 1 blank does not shift the field of setting
        // 2.
        for (int i = 1; i <= 3; ++i)
            fieldColumn(QStringLiteral("fld%1").arg(i), setting(QStringLiteral("syisaddflim%1").arg(i), QString()), 0);
    } else {
        for (int i = 1; i <= 2; ++i)
            fieldColumn(QStringLiteral("fld%1").arg(i), cacheValue(QStringLiteral("sy") + in + QStringLiteral("addflim%1").arg(i)),
                        -1);
    }
    const QString code1 = (sale ? m_texts.value(QStringLiteral("syiscodefl1")) : cacheValue(QStringLiteral("syiscodefl1"))).trimmed();
    // The setting is switch and caption in one: its text heads the column and a blank text leaves
    // the column out. This is the batch cell that chkcodefld1valid uses to find the rate and the
    // purchase bill.
    if (!code1.isEmpty())
        addColumn(code1, QStringLiteral("codefld1"), 10, QStringLiteral("chkcodefld1valid"),
                  QStringLiteral("chkcodefld1when"), QStringLiteral("C"), true, none, -1);
    if (numbered) {
        const QString code2 = (sale ? setting(QStringLiteral("syiscodefl2"), QString()) : cacheValue(QStringLiteral("syiscodefl2"))).trimmed();
        if (!code2.isEmpty())
            addColumn(code2, QStringLiteral("codefld2"), 10, QStringLiteral("chkcodefld2valid"),
                      QStringLiteral("chkcodefld2when"), QStringLiteral("C"), true, none, -1);
        const QString code3 = (sale ? setting(QStringLiteral("syiscodefl3"), QString()) : cacheValue(QStringLiteral("syiscodefl3"))).trimmed();
        if (!code3.isEmpty())
            addColumn(code3, QStringLiteral("codefld3"), 10, none, none, QStringLiteral("C"), true, none, -1);
    }
    addColumn(QStringLiteral("qty"), QStringLiteral("qty"), sale ? 10 : 8, QStringLiteral("chkQtyValid"),
              sale ? QStringLiteral("chkqtywhen") : QStringLiteral("chkQtyWhen"), QStringLiteral("N"), true, none, 1);
    // This column is what makes chkqtyValid work out a second quantity; its caption comes from a
    // setting of its own.
    if (setting(QStringLiteral("syimbalfl2"), QString()).toUpper() == QLatin1String("Y"))
        addColumn(setting(QStringLiteral("syimblfl2ca"), QString()), QStringLiteral("qty2"), 10,
                  QStringLiteral("chkQty2Valid"), QStringLiteral("chkQty2When"), QStringLiteral("N"), true, none, 1);
    if (setting(QStringLiteral("syimbalfl3"), QString(), !sale).toUpper() == QLatin1String("Y"))
        addColumn(setting(QStringLiteral("syimblfl3ca"), QString()), QStringLiteral("qty3"), 10,
                  QStringLiteral("chkQty3Valid"), QStringLiteral("chkQty3When"), QStringLiteral("N"), true, none, 1);
    addColumn(QStringLiteral("rate"), QStringLiteral("rate"), sale ? 10 : 8, QStringLiteral("chkRateValid"),
              QStringLiteral("chkRateWhen"), QStringLiteral("N"), true, none, 1);
    // Sale bills ask through the settings reader; the others want the stored
    // value to be exactly "Y".
    auto exactlyY = [&](const QString& key) { return present(key) && cacheValue(key) == QLatin1String("Y"); };
    if (sale ? yesSetting(QStringLiteral("syisdiscper"), QStringLiteral("N")) : exactlyY(QStringLiteral("sy") + in + QStringLiteral("discper")))
        addColumn(QStringLiteral("Disc(%)"), QStringLiteral("discp"), 6, QStringLiteral("chkdiscpValid"),
                  QStringLiteral("chkdiscpWhen"), QStringLiteral("N"), true, none, 1);
    if (sale ? yesSetting(QStringLiteral("syisdiscamt"), QStringLiteral("N")) : exactlyY(QStringLiteral("sy") + in + QStringLiteral("discamt")))
        addColumn(QStringLiteral("Disc"), QStringLiteral("disc"), 6, QStringLiteral("chkdiscValid"),
                  QStringLiteral("chkdiscWhen"), QStringLiteral("N"), true, none, 1);
    if (numbered && yUpper(setting(sale ? QStringLiteral("syisaddpc") : QStringLiteral("sysraddpc"), QString())))
        addColumn(QStringLiteral("Add(%)"), QStringLiteral("addp"), 6, QStringLiteral("chkaddpValid"),
                  QStringLiteral("chkaddpWhen"), QStringLiteral("N"), true, none, 1);
    // The amount is normally worked out from the line; it can be typed over only when syiseditamt
    // is on.
    addColumn(QStringLiteral("Amt"), QStringLiteral("amt"), 14, none, none, QStringLiteral("N"), editAmount, none,
              t == QLatin1String("OS") ? -1 : 1);
    addColumn(accountCaption(t), QStringLiteral("saleac"), saleacWidth, QStringLiteral("chksaleacvalid"), none,
              QStringLiteral("C"), perLineAccount, none, -1);
    addColumn(QStringLiteral("Group"), QStringLiteral("igrp"), 10, none, none, QStringLiteral("C"), false, none, -1);
    addColumn(QStringLiteral("Expiry Date"), QStringLiteral("expdt"), m_expiryWidth, QStringLiteral("chkexpdt"), none,
              QStringLiteral("C"), m_expiryEditable, none, -1);
    if (sale) {
        staxreq = yesSetting(QStringLiteral("syisstaxreq"), QStringLiteral("N"));
        syislall = yesSetting(QStringLiteral("syislall"), QStringLiteral("N"));
        // Scheme correction needs this column, since chkqtyValid takes the scheme code from it, so
        // syschcor brings it in even when syisschemed is off.
        if (flag(QStringLiteral("syisschemed")) || syschcor)
            addColumn(QStringLiteral("Against Scheme"), QStringLiteral("scheme"), 20, none, none, QStringLiteral("C"),
                      true, none, -1);
    } else if (t == QLatin1String("SR")) {
        if (yUpper(cacheValue(QStringLiteral("syisstaxreq"))))
            staxreq = true;
        // Can only turn the switch on. A value of Y that buildColumns already read is not undone
        // by an empty cache entry.
        if (yUpper(cacheValue(QStringLiteral("syisexdtl"))))
            syisexdtl = true;
        syislall = yUpper(cacheValue(QStringLiteral("syislall")));
        m_roundSalesTax = cacheValue(QStringLiteral("syisrndst")).toUpper() == QLatin1String("Y");
    }
}

// Builds the columns for purchases, purchase returns, purchase orders and whatever other type
// reaches it, such as received challans. The type first sets the captions and the extra boxes,
// then the columns are added in their order on screen, and the switches that only purchases and
// returns use are read last.
void Bills::addPurchaseSide(const QString& t)
{
    const bool pu = t == QLatin1String("PU");
    const bool pr = t == QLatin1String("PR");
    const QString in = t.toLower();   // ip for purchases below
    // A return has its own switches (sypr...); purchase orders read the
    // purchase ones. A return still takes its excise, ledger and sales-tax
    // switches from the purchase, below.
    const QString key = pr                                  ? QStringLiteral("sypr")
                        : (pu || t == QLatin1String("PE")) ? QStringLiteral("syip")
                                                            : QStringLiteral("sy") + in;
    const bool editAmount = flag(QStringLiteral("syiseditamt"));
    const bool perLineAccount = flag(QStringLiteral("sylmshspac"));
    const QString none;
    // Two ways to read a tuning key: testA answers whether a switch is on, and testF gives the
    // trimmed text, which is used as a caption or a field list. Both treat an unknown key as not
    // set.
    auto testA = [&](const QString& k) { return common::isTuningKey(k) && yUpper(cacheValue(k)); };
    auto testF = [&](const QString& k) { return common::isTuningKey(k) ? cacheValue(k).trimmed() : QString(); };
    if (pu) {
        // Adds to what buildColumns decided: excise posting may already be on through syisexdtl,
        // and a No here does not turn it off.
        if (common::isYes(setting(QStringLiteral("syipexcise"), QStringLiteral("N"), false)))
            excisepost = true;
        setWindowTitle(QStringLiteral("GRN Entry ...."));
        lblno->setText(QStringLiteral("Sno: "));
        labsaleac->setText(QStringLiteral("Purc A/c"));
    } else if (pr) {
        setWindowTitle(QStringLiteral("Purchase Return Entry ...."));
        lblno->setText(QStringLiteral("BIllno: "));
        labsaleac->setText(QStringLiteral("Purc Retu A/c"));
    } else if (t == QLatin1String("PE")) {
        syimmnrate = yesSetting(QStringLiteral("syimmnrate"), QStringLiteral("N"));
        setWindowTitle(QStringLiteral("Purchase Order Entry ...."));
        lblno->setText(QStringLiteral("Order Sno:"));
        labsaleac->setText(QStringLiteral("Purchase Order A/c"));
        Label2->setText(QStringLiteral("Vendor"));
        for (QWidget* w : std::initializer_list<QWidget*>{dtofdeliver, Label1, txtterm, lblterm})
            w->setVisible(true);
        // A form that saves purchase orders keeps Save and Preview.
        if (previewsStoredOnly()) {
            saveprint->setText(QStringLiteral("&Preview"));
            previewHint();
        }
        m_roundSalesTax = yesSetting(QStringLiteral("syisrndst"), QStringLiteral("N"));
    } else {
        setWindowTitle(QStringLiteral("Challan Recevived Entry ...."));
        lblno->setText(QStringLiteral("Sno: "));
        labsaleac->setText(QStringLiteral("Challan Recv A/c"));
    }
    showPartyBill(true);
    // An order keeps the party's bill number but stores no bill date: no box
    // that could only ever show 01/01/1900.
    if (t == QLatin1String("PE"))
        for (QWidget* w : std::initializer_list<QWidget*>{lblbilldate, billdate})
            w->setVisible(false);
    dprnd = cacheValue(key + QStringLiteral("dprnd")).trimmed();
    // Purchases and returns have the full set of columns; orders and challans go without serial
    // number, barcode, second and third code, and Add(%), and have a narrower amount.
    const bool full = pu || pr;
    if (full && syisrqsno)
        addColumn(QStringLiteral("sno"), QStringLiteral("sno"), 5, none, none, QStringLiteral("C"), false, none, 1);
    if (full && sygmbar == QLatin1String("Y"))
        addColumn(QStringLiteral("BARCODE"), QStringLiteral("BARCODE"), 10, QStringLiteral("chkBARValid"),
                  QStringLiteral("chkBARWHEN"), QStringLiteral("C"), true, none, -1);
    if (testA(key + QStringLiteral("codereq")))
        addColumn(QStringLiteral("Item no"), QStringLiteral("icode"), 15, QStringLiteral("chkItemValid"),
                  QStringLiteral("chkItemWhen"), QStringLiteral("C"), true, none, -1);
    // Being a known tuning key brings the column in; the stored value only decides whether the
    // description can be typed.
    if (common::isTuningKey(key + QStringLiteral("descr")))
        addColumn(QStringLiteral("Description"), QStringLiteral("desc"), 40, none, QStringLiteral("chkDescWhen"),
                  QStringLiteral("C"), yUpper(cacheValue(key + QStringLiteral("descr"))), none, -1);
    // The value has the form "item field|caption". The number in the setting is also the number of
    // the column, so with only the second one filled the grid has fld2 and no fld1.
    for (int i = 1; i <= 2; ++i) {
        const QString v = testF(key + QStringLiteral("addflim%1").arg(i));
        if (!v.isEmpty())
            addColumn(common::getToken(2, v, QStringLiteral("|")), QStringLiteral("fld%1").arg(i), 10, none, none,
                      QStringLiteral("C"), true, common::getToken(1, v, QStringLiteral("|")), -1);
    }
    const QString c1 = testF(QStringLiteral("syiscodefl1"));
    // On a purchase this is where chkcodefld1when offers an automatic batch number, so without a
    // caption in the setting there is no cell for it.
    if (!c1.isEmpty())
        addColumn(c1, QStringLiteral("codefld1"), 10, QStringLiteral("chkcodefld1valid"),
                  QStringLiteral("chkcodefld1when"), QStringLiteral("C"), true, none, -1);
    if (full) {
        const QString c2 = testF(QStringLiteral("syiscodefl2"));
        if (!c2.isEmpty())
            addColumn(c2, QStringLiteral("codefld2"), 10, QStringLiteral("chkcodefld2valid"),
                      QStringLiteral("chkcodefld2when"), QStringLiteral("C"), true, none, -1);
        const QString c3 = testF(QStringLiteral("syiscodefl3"));
        if (!c3.isEmpty())
            addColumn(c3, QStringLiteral("codefld3"), 10, none, none, QStringLiteral("C"), true, none, -1);
    }
    // Quantity and rate share this width: 9 for a purchase, 8 for a return and 6 for the rest.
    const int qtyWidth = pu ? 9 : pr ? 8 : 6;
    addColumn(QStringLiteral("qty"), QStringLiteral("qty"), qtyWidth, QStringLiteral("chkQtyValid"),
              QStringLiteral("chkQtyWhen"), QStringLiteral("N"), true, none, 1);
    if (setting(QStringLiteral("syimbalfl2"), QString()).toUpper() == QLatin1String("Y"))
        addColumn(setting(QStringLiteral("syimblfl2ca"), QString()), QStringLiteral("qty2"), 10,
                  QStringLiteral("chkQty2Valid"), QStringLiteral("chkQty2When"), QStringLiteral("N"), true, none, 1);
    if (setting(QStringLiteral("syimbalfl3"), QString()).toUpper() == QLatin1String("Y"))
        addColumn(setting(QStringLiteral("syimblfl3ca"), QString()), QStringLiteral("qty3"), 10,
                  QStringLiteral("chkQty3Valid"), QStringLiteral("chkQty3When"), QStringLiteral("N"), true, none, 1);
    addColumn(pu ? QStringLiteral("Rate") : QStringLiteral("rate"), QStringLiteral("rate"), qtyWidth,
              QStringLiteral("chkRateValid"), QStringLiteral("chkRateWhen"), QStringLiteral("N"), true, none, 1);
    // Goes through discountSwitch, which ignores case and outer blanks, unlike the exact "Y" that
    // the sale side asks of its returns and challans.
    if (discountSwitch(key + QStringLiteral("discper")))
        addColumn(QStringLiteral("Disc(%)"), QStringLiteral("discp"), 6, QStringLiteral("chkdiscpValid"),
                  QStringLiteral("chkdiscpWhen"), QStringLiteral("N"), true, none, 1);
    if (discountSwitch(key + QStringLiteral("discamt")))
        addColumn(QStringLiteral("Disc"), QStringLiteral("disc"), 6, QStringLiteral("chkdiscValid"),
                  QStringLiteral("chkdiscWhen"), QStringLiteral("N"), true, none, 1);
    if (full && yUpper(setting(key + QStringLiteral("addpc"), QString())))
        addColumn(QStringLiteral("Add(%)"), QStringLiteral("addp"), 6, QStringLiteral("chkaddpValid"),
                  QStringLiteral("chkaddpWhen"), QStringLiteral("N"), true, none, 1);
    addColumn(QStringLiteral("Amt"), QStringLiteral("amt"), full ? 14 : 10, none, none, QStringLiteral("N"),
              editAmount, none, 1);
    addColumn(accountCaption(t), QStringLiteral("saleac"), perLineAccount ? 10 : 0,
              QStringLiteral("chksaleacvalid"), none, QStringLiteral("C"), perLineAccount, none, -1);
    // A tax per cent on each line exists only on purchases, and only when m_lineTax is already set
    // by the time the columns are built.
    if (pu && m_lineTax)
        addColumn(QStringLiteral("Taxp"), QStringLiteral("taxp"), 10, none, none, QStringLiteral("C"), true, none, -1,
                  false);
    addColumn(QStringLiteral("Group"), QStringLiteral("igrp"), 10, none, none, QStringLiteral("C"), false, none, -1);
    addColumn(QStringLiteral("Expiry Date"), QStringLiteral("expdt"), m_expiryWidth, QStringLiteral("chkexpdt"), none,
              QStringLiteral("C"), m_expiryEditable, none, -1);
    // The second switch that can ask for the discount percentage. If syipdiscper has already added
    // discp, this call changes nothing; otherwise the column lands here, after the expiry date and
    // not next to the rate.
    if (pu && testA(QStringLiteral("syipchsrate")))
        addColumn(QStringLiteral("Disc(%)"), QStringLiteral("discp"), 6, QStringLiteral("chkdiscpValid"),
                  QStringLiteral("chkdiscpWhen"), QStringLiteral("N"), true, none, -1);
    if (pu) {
        staxreq = yUpper(cacheValue(QStringLiteral("syipstaxreq")));
        if (common::isYes(setting(QStringLiteral("syipexdtl"), QStringLiteral("N"), false)))
            syisexdtl = true;
        // Either of the two switches is enough to show the gate entry.
        showGateEntry(yUpper(cacheValue(QStringLiteral("syippurcdate"))) || flag(QStringLiteral("syipstpdate")));
        syiplall = yUpper(cacheValue(QStringLiteral("syiplall")));
    } else if (pr) {
        if (yUpper(cacheValue(QStringLiteral("syipexdtl"))))
            syisexdtl = true;
        // The ledger and sales-tax switches are read under the purchase keys, not under sypr, so a
        // change to them for purchases changes returns too.
        syiplall = yUpper(cacheValue(QStringLiteral("syiplall")));
        staxreq = yUpper(cacheValue(QStringLiteral("syipstaxreq")));
    }
}

// Adds the columns that both layouts share. It relies on the switches and free-item widths that
// buildColumns has read, and on the builder before it having placed the columns of the type.
void Bills::addTrailingColumns()
{
    const QString none;
    // chkqty2Valid fills Qty Per Pack from qty and qty2 under this same switch, so the column and
    // that calculation go on and off together.
    if (syisrqpack) {
        addColumn(QStringLiteral("Qty Per Pack"), QStringLiteral("qtyperpack"), 10, none, none, QStringLiteral("N"),
                  true, none, -1);
        addColumn(QStringLiteral("Type of Pack"), QStringLiteral("typepack"), 10, none, none, QStringLiteral("C"),
                  true, none, -1);
    }
    // Needed by chkcodefld1valid, which writes the purchase bill found for a batch into this cell.
    if (syispbillno)
        addColumn(QStringLiteral("Purchase SNo"), QStringLiteral("purcbillno"), 10,
                  QStringLiteral("chkvalidpurcbillno"), none, QStringLiteral("C"), true, none, -1);
    // Free Item holds the code of the item a free line was given with; chkqtyValid finds the free
    // lines through it. Neither this column nor IsFree can be edited, since a typed code would tie
    // a line to the wrong item.
    addColumn(QStringLiteral("Free Item"), QStringLiteral("FREEWITH"), m_freeWidth, none, none, QStringLiteral("C"),
              false, none, -1);
    addColumn(QStringLiteral("IsFree"), QStringLiteral("ISFREE"), m_freeFlagWidth, none, none, QStringLiteral("C"),
              false, none, -1);
    // Order and challan numbers are shown but not typed, so both columns are added as not
    // editable.
    if (flag(QStringLiteral("syislinkord")))
        addColumn(QStringLiteral("OrderNo"), QStringLiteral("orderno"), 10, none, none, QStringLiteral("C"), false,
                  none, -1);
    if (flag(QStringLiteral("syischbase")))
        addColumn(QStringLiteral("Challan No."), QStringLiteral("chlno"), 10, none, none, QStringLiteral("C"), false,
                  none, -1);
    // Warranty is read from the SYSTUN table itself and not through the settings cache. With no
    // connection, no such table, no row for the code or no Value field, the column is simply left
    // out and the form still opens.
    if (gDbConnection && gDbConnection->tableExists(QStringLiteral("SYSTUN"))) {
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("SELECT * FROM SYSTUN WHERE CODE = ?"),
                                                        db::CursorType::Static, db::LockType::ReadOnly,
                                                        {QStringLiteral("SYISWARRTY")});
        if (!rs.eof() && rs.hasField(QStringLiteral("Value"))
            && common::toText(rs.value(QStringLiteral("Value"))).toUpper() == QLatin1String("Y"))
            addColumn(QStringLiteral("Warranty"), QStringLiteral("warranty"), 10, none, none, QStringLiteral("C"),
                      true, none, -1);
    }
}

} // namespace billing
