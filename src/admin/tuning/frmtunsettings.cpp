/*
 * Builds the tabbed bill settings from two tables: kTabs gives each page its check and text boxes
 * with their tuning keys, and kLookups names the text boxes whose codes are tested. The
 * constructor makes the controls, tags them with their keys and joins the lookups to them by
 * control name. loadOnce then has the tagged controls filled and matches the labels to the boxes.
 * While the form is open checkCode keeps or replaces a code, and Save hands the whole form to
 * saveTaggedSettings, which finds the controls by their tags.
 */
#include "admin/tuning/frmtunsettings.h"

#include "admin/tuning/tagsettings.h"
#include "common/codelookup.h"
#include "controls/zuTextBox.h"
#include "platform/ui/FormRuntime.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// One code test, joined to its text box by name. The strings feed a PickListSource, which takes
// field before query while this struct has query before field; checkCode puts them in the right
// order, so a new row must follow the order here.
struct frmtunsettings::Lookup {
    const char* box;
    bool onChange;      // tested at every change, else when the box is left
    bool emptyOpens;    // an empty box opens the list too
    const char* table;
    const char* query;
    const char* field;
    const char* order;
    // Column names of the list, parted by a back quote, as in Code`Name.
    const char* columns;
    const char* caption;
};

namespace {

// kind: c check box, t text box, n number box.
struct Control {
    // Becomes the object name and the key by which kLookups finds a text box, so upper and lower
    // case count: Txtsaletax and txtsaletax are two names.
    const char* name;
    char kind;
    const char* caption;
    // The tuning key, set as the control's tag. Changing it ties the control to another setting,
    // whatever its caption says.
    const char* key;
    const char* tip = nullptr;
};

// The list only points at its controls. Their array lives as long as kTabs does, so a Tab built in
// a function and copied out would point at controls already gone.
struct Tab {
    const char* title;
    std::initializer_list<Control> controls;
};

const char* const kClients = "select * from client";
// Narrower than kClients: only clients of the groups DEBTOR, CREDITOR and CASH are listed, for the
// two Client Account boxes.
const char* const kDebtors = "select * from client WHERE SGRP IN('DEBTOR','CREDITOR','CASH') ";

// Pages appear in this order and controls from top to bottom within their column. A text box's
// name must be unique over all pages, as the boxes share one hash. The page shown first is chosen
// by its index, so a tab put in before "Sale Return" needs that index raised.
const Tab kTabs[] = {
    {"General",
     {{"Check1", 'c', "Ask Transporter Details in Bill", "sytransdetl"},
      {"Check2", 'c', "Require Supplier Details", "syissupplr"},
      {"Check4", 'c', "Allow Zero Items in Bill", "syiszeroit"},
      {"Check5", 'c', "Allow Editing Item wise Amouint in Bill", "syiseditamt"},
      {"Check6", 'c', "Require Packets Details  in Bill", "syisrqpack"},
      {"Check7", 'c', "Ask Payment Mode in Bill", "syispaymd"},
      {"Check9", 'c', "Ask for Warranty", "SYISWARRTY"},
      {"Check14", 'c', "Require Sale TAX", "syisstaxreq"},
      {"Check17", 'c', "Require Expiry Date", "syisexpdt"},
      {"Chkshowstock", 'c', "Show available stock", "syshowstock"},
      {"Check16", 'c', "Show BatchWise Selection of Items", "syimbatchw"},
      {"txtlcash", 't', "Ledger Account code for Cash/Credit in Bill", "syispaylc"},
      {"txtsuppl", 't', "Supplier Purchase Account", "syissuppac"},
      {"syiscodefl1", 't', "Show Batchno As", "syiscodefl1"},
      {"zuTextBox1", 'n', "Decimal places in qty", "syimdecimal"},
      {"zuTextBox2", 'n', "Decimal places in rate", "SYimrtdecim"},
      {"zuTextBox3", 'n', "Decimal places in qty2", "syimdecqty2"},
      {"zuTextBox4", 'n', "Decimal places in qty/pack", "syimdecqtyp"}}},
    {"Excise Settings",
     {{"Check15", 'c', "Require Excise Details", "syisexdtl"},
      {"txtledgercode", 't', "Ledger Code for Excise", "sylmpuex"},
      {"txtcess", 't', "Ledger Code for Cess", "sylmpucs"},
      {"Check3", 'c', "Add Excise Amount to Sale Total", "syisaddexam"}}},
    {"Sale Specific",
     {{"txtsalebillprn", 't', "Sale Bill Print Format", "syisbilltype"},
      {"Txtbformat", 't', "Bill Formats", "syisprnbill"},
      {"txtBillformat", 't', "Format Code ", "syisothbcd"},
      {"txtclient", 't', "Client Account", "syisdclient"},
      {"txtsale", 't', "Sales A/c", "syisdsac"},
      {"txtconsultant", 't', "Consultant", "syisdconsul"},
      {"txtroomno", 't', "Room No.", "syisdroomno"},
      {"Txtsaletax", 't', "Sale Tax Cat", "syisstaxcat"},
      {"Text1", 't', "Credit Acct", "syiscredita"},
      {"Text3", 't', "Head for valid input tax invoice", "SYVITINVOIC"},
      {"Text4", 't', "Head for invalid input tax invoice", "SYINVITINVO"},
      {"Check13", 'c', "Show Net Amount in Bill after Discount", "syisntcatat",
       "Check this if you want to Show in Bill the rate after Discount. Uncheck  if you want to show discount "
       "percentage in discount field "},
      {"CHKBATCH", 'c', "Validate Batch during sale", "sysbatvalid"},
      {"chkexpiry", 'c', "Allow blank expiry", "SYSBLANKEX"},
      {"chkdisc", 'c', "Item wise discount required", "syisdiscper"},
      {"ChKCOPY", 'c', "Copy comments from purchase", "SYISCOPYNAR"},
      {"Check8", 'c', "Show Apply Rate for", "SYISAPPRATE",
       "This is used if you want to apply the rate for a particular party to another party. Clicking this option "
       "will ask you another box for whom rates have to applied"},
      {"Check18", 'c', "seperate ledger for excise when we want to add excise amount to sale total", "syisexcled"},
      {"Check10", 'c', "Round off Item wise Rate in Sale", "SYISRORATE"},
      {"Check11", 'c', "Round off Item wise Amount in Sale", "SYISROIAMT"},
      {"Check19", 'c', "Show negative stock", "syisnegstck"},
      {"Check21", 'c', "Allow tax%  per item", "syischemtax"},
      {"Check26", 'c', "Ask for GR No. in Sales", "syisGRNO"},
      {"Check27", 'c', "Link with VQ IPD", "syisipd"},
      {"Check28", 'c', "Stax editable or not", "syisSTAXED"},
      {"Check35", 'c', "Allow discount only when Panel in Bill", "syissldipan"},
      {"Check34", 'c', "Allow Change Discount percentage By User", "syisdisuser"},
      {"Check32", 'c', "Check Qty Balance on Sale", "syisqtbal"},
      {"Check33", 'c', "Allow Changing Payment Mode", "syisalchcr"},
      {"Check30", 'c', "Round off CESS", "syisrndcess"},
      {"Check31", 'c', "Round off excise", "syisrndexc"}}},
    {"Purchase",
     {{"Text2", 't', "Default purchase acct. for input tax", "syippuracct"},
      {"Check12", 'c', "Auto Increment Batch No.", "syisautobat"},
      {"ChKPEXPIRY", 'c', "Require expiry during Batch wise", "syipurexpDT"},
      {"Check23", 'c', "Allow tax%  per item", "syipchemtax"}}},
    {"Vouchers",
     {{"chksyvpinarr", 'c', "Item Wise Narration reqd. in Vouchers", "syvpinarr"},
      {"chksylmaskbljv", 'c', "Ask Billnumber in Journal Voucher Entry", "sylmaskbljv"},
      {"chksyvprefno", 'c', "Ask for Refrence No. in Vouchers", "syvprefno"}}},
    {"Sale Return",
     {{"tsaleret", 't', "Sales A/c", "sysrdsac"},
      {"Text10", 't', "Client Account", "sysrdclient"},
      {"Text8", 't', "Room No.", "sysrdroomno"},
      {"Text7", 't', "Sale Tax Cat", "sysrstaxcat"},
      {"Text6", 't', "Credit Acct", "sysrcredita"},
      {"Text5", 't', "User name", "sysrCHEMusr"},
      {"Text11", 't', "Department", "sysrCHEMdpt"},
      {"Check20", 'c', "Allow blank expiry", "SYSrBLANK"},
      {"Check24", 'c', "Allow tax%  per item", "sysrchemtax"},
      {"Check29", 'c', "Allow credit note against sale return", "sysrCHEMcr"},
      {"chkallowonlysaledmed", 'c', "Allow Only Saled Medicins to be returned for Patient", "sysronsamed"}}},
    {"Challan Sale", {{"Check22", 'c', "Want to less stock for challan sale", "SYcsstockle"}}},
    {"Purchase Return", {{"Check25", 'c', "Allow tax%  per item", "syprchemtax"}}},
};

} // namespace

frmtunsettings::frmtunsettings(QWidget* parent)
    : ui::VqForm(parent)
{
    // Static because the lambdas below keep references to these rows long after the constructor
    // has returned; a plain local array would leave them dangling. The table sits inside the
    // constructor because Lookup is private to the class and cannot be named at file level.
    static const Lookup kLookups[] = {
        {"txtlcash", false, false, "Client", kClients, "Code", "Name", "Code`Name",
         "Select Ledger Account for Cash in Cash Bill"},
        {"txtsuppl", false, false, "Client", kClients, "Code", "Code", "Code`Name",
         "Select Ledger Account code for Supplier"},
        {"txtledgercode", false, false, "Client", kClients, "Code", "Code", "Code`Name",
         "Select Excise Ledger Account code"},
        {"txtcess", false, false, "Client", kClients, "Code", "Code", "Code`Name", "Select CESS Ledger Account code"},
        {"txtclient", false, false, "client", kDebtors, "CODE", "NAME", "CODE`NAME", "Choose Client"},
        {"txtsale", false, false, "client", "select * from client  ", "code", "NAME", "NAME", " Select Sale Account "},
        {"txtconsultant", false, false, "consMast", "Select code,name,addr1 from consmast", "code", "code",
         "CODE`NAME", "Search form"},
        {"Txtsaletax", false, false, "STAX", "select * from stax ", "CODE", "NAME", "CODE`NAME",
         "Choose Sales Tax type"},
        {"Text1", false, true, "client", kClients, "code", "code", "code`name", "Search form"},
        {"Text2", true, true, "client", kClients, "code", "code", "code`name", "Search form"},
        {"Text6", true, true, "client", kClients, "code", "code", "code`name", "Search form"},
        {"Text7", true, false, "STAX", "select * from stax ", "CODE", "NAME", "CODE`NAME", "Choose Sales Tax type"},
        {"Text10", true, false, "client", kDebtors, "CODE", "NAME", "CODE`NAME", "Choose Client"},
        {"tsaleret", true, false, "client", "select * from client  ", "code", "NAME", "NAME",
         " Select Sale Account "},
    };

    setObjectName(QStringLiteral("frmtunsettings"));
    setWindowTitle(QStringLiteral("Settings"));
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Needed only while building: it lets the lookup rows find their boxes by name. Check boxes
    // are not entered.
    QHash<QString, QLineEdit*> boxes;
    for (const Tab& tab : kTabs) {
        // The page has no parent until addTab hands it to SSTab1, which then owns it. The controls
        // are made as children of the page and go with it.
        auto* page = new QWidget;
        auto* columns = new QHBoxLayout(page);
        auto* checks = new QVBoxLayout;
        auto* texts = new QFormLayout;
        for (const Control& c : tab.controls) {
            const QString name = QString::fromLatin1(c.name);
            const QString caption = QString::fromUtf8(c.caption);
            QWidget* w = nullptr;
            // Only 'c' and 'n' are tested, so a kind with any other letter becomes a plain text
            // box.
            if (c.kind == 'c') {
                auto* box = new QCheckBox(caption, page);
                checks->addWidget(box);
                w = box;
            } else {
                QLineEdit* box = nullptr;
                // A number box is a line edit too, so it goes through the same label, hash and tag
                // steps as a text box.
                if (c.kind == 'n') {
                    auto* z = new controls::zuTextBox(page);
                    z->setNumeric(true, 0);
                    z->setAlignment(Qt::AlignRight);
                    box = z;
                } else {
                    box = new QLineEdit(page);
                }
                auto* label = new QLabel(caption, page);
                texts->addRow(label, box);
                // A second box of the same name would replace the first here, and a lookup would
                // then reach only the later one.
                boxes.insert(name, box);
                w = box;
            }
            w->setObjectName(name);
            // The tag is what showTaggedSettings and saveTaggedSettings work by; a control without
            // one would have no link to a setting.
            ui::setTag(w, QString::fromLatin1(c.key));
            if (c.tip)
                w->setToolTip(QString::fromUtf8(c.tip));
        }
        checks->addStretch();
        columns->addLayout(texts, 1);
        columns->addLayout(checks, 1);
        SSTab1->addTab(page, QString::fromUtf8(tab.title));
    }
    // Counted from 0: General 0, Excise Settings 1, Sale Specific 2, Purchase 3, Vouchers 4, Sale
    // Return 5. It must come after the loop, since the page has to exist to be chosen.
    SSTab1->setCurrentIndex(5);   // "Sale Return"
    Command1 = new QPushButton(QStringLiteral("&Save"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("E&xit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(SSTab1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    box->addLayout(buttons);

    for (const Lookup& l : kLookups) {
        // value() gives null for a name no text box has, and the row is then passed over without a
        // message. A box renamed in kTabs alone would thus quietly lose its code test.
        QLineEdit* b = boxes.value(QString::fromLatin1(l.box));
        if (!b)
            continue;
        // textChanged comes with each keystroke and also when code sets the text, so a box with
        // onChange is tested from the first letter typed. The other rows wait until the box is
        // left, when the code is complete. Five rows use the first way: Text2, Text6, Text7,
        // Text10 and tsaleret. The lambda copies the box pointer but refers to the static row.
        if (l.onChange)
            connect(b, &QLineEdit::textChanged, this, [this, b, &l] { checkCode(b, l); });
        else
            onValidate(b, [this, b, &l](bool&) { checkCode(b, l); });
    }
    connect(Command1, &QPushButton::clicked, this, &frmtunsettings::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

// The settings are shown first because the labels are matched to whatever boxes are hidden by
// then. The test is isHidden(), not isVisible(): before the form is up, and on pages that are not
// in front, isVisible() is false for every box, and all those labels would vanish. isHidden() is
// true only for a box hidden in its own right. Rows lacking a label or a field are passed over.
void frmtunsettings::loadOnce()
{
    tuning::showTaggedSettings(this);
    // A label shows only beside a box that shows.
    for (QFormLayout* form : findChildren<QFormLayout*>())
        for (int r = 0; r < form->rowCount(); ++r)
            if (QLayoutItem* field = form->itemAt(r, QFormLayout::FieldRole))
                if (QLayoutItem* label = form->itemAt(r, QFormLayout::LabelRole))
                    if (field->widget() && label->widget())
                        label->widget()->setVisible(!field->widget()->isHidden());
}

// A code the master holds stays; otherwise the pick list offers the codes,
// and Esc (or an empty list) empties the box.
void frmtunsettings::checkCode(QLineEdit* box, const Lookup& l)
{
    // Spaces alone count as empty. With emptyOpens false a setting can be cleared without a list
    // coming up, as in txtclient; with it true, as in Text1, leaving the box empty brings the
    // list.
    if (box->text().trimmed().isEmpty() && !l.emptyOpens)
        return;
    // Field and query change places here against the order in Lookup. All are strings, so a mix-up
    // would compile and only show when a code is looked up.
    const common::PickListSource list{QString::fromLatin1(l.table),   QString::fromLatin1(l.field),
                                      QString::fromLatin1(l.query),   QString::fromLatin1(l.order),
                                      QString::fromLatin1(l.columns), QString::fromLatin1(l.caption)};
    const QString code = common::lookupTextCode(box->text(), list);
    // Setting the text fires textChanged, which for an onChange box calls this method again from
    // inside setText. Say "S" is typed in tsaleret and "S01" is picked: the inner call tests
    // "S01", gets the same code back, writes nothing and the chain ends. An unchanged code is left
    // alone, so the cursor does not jump to the end while typing.
    if (code != box->text())
        box->setText(code);
}

void frmtunsettings::Command1_Click()
{
    prepare();
    // Takes the form itself, not a list of values: the controls on all pages are children of it,
    // so pages not in front can be reached as well. Nothing here closes the form; Exit does that
    // through reject().
    tuning::saveTaggedSettings(this);
}
