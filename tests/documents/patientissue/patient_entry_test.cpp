// The entry rules of the patient issue and return windows: F6 only on Yes,
// tags of a removed line dropped, return quantities bounded by what the
// patient holds, the header refusals, browsing, and the letter placeholders.
#include "patientissue_fixture.h"
#include "Keyboard.h"

#include "documents/patientissue/frmcheckMedicineDetail.h"
#include "documents/patientissue/patientletters.h"
#include "store/tags/itemtags.h"

using namespace patientdoctest;
using patientissue::frmIPdAdd;
using patientissue::frmIPDReturn;
using patientissue::frmcheckMedicineDetail;
using F = patientissue::frmPatientDoc;
using vqtest::Keyboard;

namespace {
const QDateTime kDay(QDate(2024, 4, 10), QTime(10, 0));
}

class PatientEntryTest : public PatientDocTest {};

TEST_F(PatientEntryTest, F6RemovesOnlyOnYesAndTakesTheLineTagsAlong)
{
    frmIPdAdd f;
    Keyboard::activate(&f);
    startEntry(f, "IP1", kDay);
    typeLines(f, {{"M2", "SYRINGE", "", "", 1, 10}, {"T1", "INSULIN PEN", "", "", 1, 400}});
    f.tagColl() = {{"T1", "", "TG1", -1}};
    f.grid()->setRowCol(2, F::colCode);

    script().answerMsg(ui::MsgResult::No);
    Keyboard::focusOn(f.grid());
    Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(f.grid()->textMatrix(2, F::colCode), "T1");
    EXPECT_EQ(f.tagColl().size(), 1);

    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::focusOn(f.grid());
    Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(messages().last(), "Are you sure you want to remove Item INSULIN PEN");
    EXPECT_EQ(f.grid()->textMatrix(2, F::colCode), "");
    EXPECT_TRUE(f.tagColl().isEmpty());
    EXPECT_EQ(f.lblNettot->text(), "10.00");   // the total once, of the line left

    // The only line left is blanked, and one empty line stays.
    f.grid()->setRowCol(1, F::colCode);
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::focusOn(f.grid());
    Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(f.grid()->rows(), 2);
    EXPECT_EQ(f.grid()->textMatrix(1, F::colCode), "");
}

TEST_F(PatientEntryTest, ReturnQuantityIsBoundedByWhatThePatientHolds)
{
    frmIPdAdd f;
    Keyboard::activate(&f);
    startEntry(f, "IP1", kDay);
    typeLines(f, {{"M2", "SYRINGE", "", "", 4, 12.5}});
    Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(messages(), QStringList{});

    frmcheckMedicineDetail d;
    d.patno = "IP1";
    d.tc = "RR";
    vqtest::Keyboard::activate(&d);
    ASSERT_EQ(d.fggrid->textMatrix(1, frmcheckMedicineDetail::cHeld), "4");
    EXPECT_EQ(d.fggrid->textMatrix(1, frmcheckMedicineDetail::cRate), "12.50");
    const struct {
        const char* typed;
        bool ok;
    } cases[] = {{"5", false}, {"-1", false}, {"4", true}, {"0", true}};
    for (const auto& c : cases) {
        script().clearRecords();
        d.fggrid->setRowCol(1, frmcheckMedicineDetail::cReturn);
        d.fggrid->setFocus();
        vqtest::Keyboard::typeEnter(c.typed);   // the first key opens the cell's editor
        EXPECT_EQ(d.fggrid->textMatrix(1, frmcheckMedicineDetail::cReturn), c.ok ? c.typed : " ") << c.typed;
        EXPECT_EQ(messages().isEmpty(), c.ok) << c.typed;
    }
    vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);   // a zero comes back blank: nothing to return
    EXPECT_EQ(d.fggrid->textMatrix(1, frmcheckMedicineDetail::cReturn), " ");
    EXPECT_FALSE(d.quit);

    // The save checks again, against the holding at that moment: four chosen
    // while the patient held four, two returned meanwhile from another desk,
    // and the save writes nothing.
    frmIPDReturn r;
    startEntry(r, "IP1", kDay);
    answerDialog(script(), {{"M2", "4"}});
    Keyboard::pressButton(&r, "cmdReturnQty");
    ASSERT_EQ(r.grid()->textMatrix(1, F::colQty), "4");
    ASSERT_TRUE(patientissue::savePatientDocument(patientDoc("RR", "IP1", "M2", 2)).ok);
    const QStringList before = snapshot();
    script().clearRecords();
    Keyboard::pressButton(&r, "cmdOK");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Return Quantity For SYRINGE")) << messages()[0].toStdString();
    // The cursor on the refused line's quantity.
    EXPECT_EQ(Keyboard::focusPath().section('/', -1), "fg1") << Keyboard::focusPath().toStdString();
    EXPECT_EQ(r.grid()->row(), 1);
    EXPECT_EQ(r.grid()->col(), int(F::colQty));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(r.isEntryMode());
}

// An admission is refused only when discharged ('Y'): one whose discharge
// the hospital's billing left Null, or marked otherwise, is taken when typed
// and offered in the list of admissions.
TEST_F(PatientEntryTest, AdmissionWithoutADischargeMarkIsTakenAndListed)
{
    exec("insert into bills (patno, pcode, typ, discharge, cancel, admission) "
         "values ('IP5', 'P2', 'I', null, 'N', '2026-03-04 10:00:00')");
    exec("insert into bills (patno, pcode, typ, discharge, cancel, admission) "
         "values ('IP6', 'P2', 'I', 'X', 'N', '2026-03-05 10:00:00')");
    for (const char* ipd : {"IP5", "IP6"}) {
        SCOPED_TRACE(ipd);
        frmIPdAdd f;
        script().clearRecords();
        startEntry(f, ipd, kDay);
        EXPECT_EQ(messages(), QStringList());
        for (const auto& rec : script().records())
            EXPECT_NE(rec.kind, ui::DialogKind::Modal) << "a list came up";
        EXPECT_EQ(f.txtIPDNO->text(), QString::fromLatin1(ipd));
        EXPECT_EQ(f.lblPAtientName->text(), "Sita Devi");
        EXPECT_NE(Keyboard::focusPath().section('/', -1), "txtIPDNO");
    }
    // A number that is no admission opens the list.
    QStringList offered;
    answerList(Qt::Key_Escape, &offered);
    frmIPdAdd f;
    startEntry(f, "NOSUCH", kDay);
    EXPECT_TRUE(offered.contains("IP5")) << offered.join(' ').toStdString();
    EXPECT_TRUE(offered.contains("IP6")) << offered.join(' ').toStdString();
    EXPECT_TRUE(offered.contains("IP1")) << offered.join(' ').toStdString();
    EXPECT_FALSE(offered.contains("IP3")) << offered.join(' ').toStdString();
}

TEST_F(PatientEntryTest, HeaderRefusalsAndBrowsing)
{
    exec("update bills set Locked = 'billing1' where patno = 'IP2'");
    // The admission number's check tells at once and holds the cursor. OK
    // pressed from a box that takes the number is refused by the save's own
    // check; pressed by its letter with the cursor still held in a refused
    // number, the number's check runs again first and OK is not pressed.
    const QString locked = "This IPD NO is currently locked by billing1";
    const struct {
        const char* ipd;
        QStringList typing;   // told when the number is left
        bool listed;          // the list of admissions came up (and was closed)
        QStringList atOk;     // told by OK
    } cases[] = {{"", {}, true, {"Please Registration No."}},
                 {"IP2", {locked}, false, {locked}},
                 {"IP3", {}, true, {"Please Registration No."}}};   // a discharged admission is not in the list
    for (const auto& c : cases) {
        frmIPdAdd f;
        script().clearRecords();
        startEntry(f, c.ipd, kDay);
        EXPECT_EQ(messages(), c.typing) << c.ipd;
        bool listed = false;
        for (const auto& rec : script().records())
            listed = listed || rec.kind == ui::DialogKind::Modal;
        EXPECT_EQ(listed, c.listed) << c.ipd;
        typeLines(f, {{"M2", "SYRINGE", "", "", 1, 10}});
        script().clearRecords();
        Keyboard::pressButton(&f, "cmdOK");
        EXPECT_EQ(messages().mid(0, 2), c.atOk) << c.ipd;
        // One box, and the cursor in the admission number it names.
        EXPECT_EQ(Keyboard::focusPath().section('/', -1), "txtIPDNO") << c.ipd;
        EXPECT_TRUE(f.isEntryMode());
    }
    EXPECT_EQ(count("StoreBill"), 0);

    // A batch-wise line needs its batch; an expiry before the day is refused.
    frmIPdAdd f;
    Keyboard::activate(&f);
    startEntry(f, "IP1", kDay);
    typeLines(f, {{"M1", "PARACETAMOL", "", "", 1, 2, true}});
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdOK");
    EXPECT_EQ(messages(), QStringList{"Item 'M1' requires Batch No"});
    f.grid()->setTextMatrix(1, F::colBatchNo, "B1");
    f.grid()->setTextMatrix(1, F::colExpiry, "09/Apr/2024");
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdOK");
    EXPECT_EQ(messages(), QStringList{"Expiry date of item 'M1' must be greater than or equals to specified date"});
    f.grid()->setTextMatrix(1, F::colExpiry, "10/Apr/2024");   // the document's own day passes
    f.grid()->setTextMatrix(1, F::colQty, "101");
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Item Code = 'M1' \rBatch No = 'B1'")) << messages()[0].toStdString();
    EXPECT_EQ(Keyboard::focusPath().section('/', -1), "fg1") << Keyboard::focusPath().toStdString();
    EXPECT_EQ(f.grid()->row(), 1);
    EXPECT_EQ(f.grid()->col(), int(F::colQty));
    f.grid()->setTextMatrix(1, F::colQty, "100");
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdOK");
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_EQ(f.TxtSno->text(), "WIP0000001");

    // Two documents: Back and Next stop at the ends; Delete changes nothing.
    startEntry(f, "IP1", kDay);
    typeLines(f, {{"M2", "SYRINGE", "", "", 1, 10}});
    Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(f.TxtSno->text(), "WIP0000002");
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdNext");
    Keyboard::pressButton(&f, "cmdBAck");
    EXPECT_EQ(f.TxtSno->text(), "WIP0000001");
    Keyboard::pressButton(&f, "cmdBAck");
    Keyboard::pressButton(&f, "cmdDelete");
    EXPECT_EQ(messages(), (QStringList{"This is the last record", "This is the first record",
                                       "This Operation is not Permissible"}));
    EXPECT_EQ(count("StoreBill"), 2);
}

TEST_F(PatientEntryTest, EditKeepsIdsAndDropsTheBillLinesOfRemovedLines)
{
    frmIPdAdd f;
    Keyboard::activate(&f);
    startEntry(f, "IP1", kDay);
    typeLines(f, {{"M2", "SYRINGE", "", "", 2, 10}, {"M3", "GLOVES", "", "", 1, 30}});
    Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(messages(), QStringList{});
    Keyboard::pressButton(&f, "cmdEdit");
    ASSERT_TRUE(f.isEntryMode());
    f.grid()->setRowCol(2, F::colCode);
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::focusOn(f.grid());
    Keyboard::press(Qt::Key_F6);
    f.grid()->setTextMatrix(1, F::colQty, "3");
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdOK");
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_EQ(rows("select trid, icode, qty from billtr order by trid"), QStringList{"T000000002|M2|3"});
    // The charge names the store document it came from.
    EXPECT_EQ(rows("select ChemSNO from billtr"), rows("select billno from StoreBill where tc = 'IP'"));
    EXPECT_EQ(rows("select icode, qty, VQTRID from StoreBillTr where tc = 'IP'"), QStringList{"M2|3|T000000002"});
    EXPECT_DOUBLE_EQ(stock("M3"), 20);
}

TEST_F(PatientEntryTest, LetterPlaceholders)
{
    vqCOMMON::clsVQPatient p;
    p.patname = " Ram Kumar ";
    p.patno = "IP1";
    p.panel = "PN1";
    p.panelidno = "ID-9";
    p.BILLAMT = 1234.5;
    EXPECT_EQ(patientissue::replacestringvalue(p, "Dear [XPATNAME] ([xpatno]) [xpanel]/[xpanelid] since [xdoa] "
                                                  "[xpatname] [other]"),
              "Dear Ram Kumar (IP1) PN1/ID-9 since 30/Dec/1899 Ram Kumar [other]");
    EXPECT_EQ(patientissue::ForPanelRemarkLetterreplacestringvalue(p, "<<panel>> <<panelid>> <<Billamt>>"),
              "PN1 ID-9 1,234.50");
    EXPECT_EQ(patientissue::replacestringvalue(p, ""), "");
}

TEST_F(PatientEntryTest, TagsMoveWithTheSaveAndMustMatchTheQuantity)
{
    exec("insert into COUNTER (Name, Value) values ('TAG', 'TG00000001')");
    first::createItemTags("T1", "PU1", "", 3, "PU", 1, QDate(2024, 4, 1));   // one tag per received pen
    const QStringList tags = rows("select code from Store_ItemTag order by code");
    ASSERT_EQ(tags.size(), 3);
    frmIPdAdd f;
    Keyboard::activate(&f);
    startEntry(f, "IP1", kDay);
    typeLines(f, {{"T1", "INSULIN PEN", "", "", 2, 400}});
    f.tagColl() = {{"T1", "", tags[0], -1}};
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdOK");
    EXPECT_EQ(messages(), (QStringList{"No of tags selected for items T1 is 1   and QTY in the grid is 2"}));
    EXPECT_EQ(count("StoreBill"), 0);

    f.tagColl() << clsTagItem{"T1", "", tags[1], -1};
    script().clearRecords();
    Keyboard::pressButton(&f, "cmdOK");
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_EQ(rows("select tagcode, tc, ri, storeBillno from Store_ItemTagTr where tc = 'IP' order by tagcode"),
              (QStringList{tags[0] + "|IP|-1|WIP0000001", tags[1] + "|IP|-1|WIP0000001"}));
    EXPECT_EQ(f.tagColl().size(), 2);   // loaded back with the document
}

TEST_F(PatientEntryTest, TypedCellsCompleteTheLineAndMoveAlong)
{
    frmIPdAdd f;
    Keyboard::activate(&f);
    f.show();
    startEntry(f, "IP1", kDay);
    ui::FlexGrid* g = f.grid();
    Keyboard::focusOn(g);
    g->setRowCol(1, F::colCode);
    Keyboard::type("m");   // the first key opens the code's editor
    ASSERT_TRUE(f.txtBox->isVisible());
    Keyboard::typeEnter("2");
    EXPECT_EQ(g->textMatrix(1, F::colCode), "M2");
    EXPECT_EQ(g->textMatrix(1, F::colName), "SYRINGE");
    EXPECT_EQ(g->textMatrix(1, F::colQty), "0");
    EXPECT_EQ(g->textMatrix(1, F::colRate), "12.5");   // the service rate of the patient
    EXPECT_EQ(g->col(), int(F::colBatchNo));
    EXPECT_EQ(f.lblItemBal->text(), "50");

    g->setRowCol(1, F::colQty);
    Keyboard::typeEnter("3");
    EXPECT_EQ(g->textMatrix(1, F::colAmount), "37.50");
    EXPECT_EQ(f.lblNettot->text(), "37.50");
    EXPECT_EQ(g->col(), int(F::colRate));
    Keyboard::enter();
    Keyboard::enter();   // leaving Rate on the last line adds a line
    EXPECT_EQ(g->row(), 2);
    EXPECT_EQ(g->col(), int(F::colCode));

    // In browsing no editor opens.
    Keyboard::pressButton(&f, "cmdCancel");
    Keyboard::focusOn(g);
    g->setRowCol(1, F::colCode);
    Keyboard::type("x");
    EXPECT_FALSE(f.txtBox->isVisible());
}

// The save itself refuses a quantity the rule does not allow (never rounds
// it) and an admission that is cancelled or discharged: no stock, no charge.
TEST_F(PatientEntryTest, SaveRefusesBadQuantitiesAndClosedAdmissions)
{
    struct Case {
        const char* name;
        const char* tc;
        const char* patno;
        double qty;
        const char* says;
    };
    const QList<Case> cases = {
        {"issue of -100", "IP", "IP1", -100, "must be greater than zero"},
        {"issue of 0", "IP", "IP1", 0, "must be greater than zero"},
        {"issue of 2.5 with no decimals", "IP", "IP1", 2.5, "must be a whole number"},
        {"issue to a cancelled admission", "IP", "IP4", 1, "This IPD NO has been canceled"},
        {"issue to a discharged admission", "IP", "IP3", 1, "This IPD NO is already dischraged "},
        {"issue to no admission", "IP", "IP99", 1, "is not an admission"},
        {"return from a cancelled admission", "RR", "IP4", 1, "This IPD NO has been canceled"},
        {"return of -1", "RR", "IP1", -1, "Return Quantity For SYRINGE"},
    };
    const QStringList before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script().clearRecords();
        const patientissue::SaveOutcome r = patientissue::savePatientDocument(patientDoc(c.tc, c.patno, "M2", c.qty));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(c.says)) << r.message.toStdString();
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_DOUBLE_EQ(stock("M2"), 50);
}

// A return takes back at most what the admission was issued on its bill,
// less earlier returns: a cash-counter purchase under the same number is not
// something the ward can return.
TEST_F(PatientEntryTest, ReturnCountsOnlyWhatTheAdmissionWasIssued)
{
    exec("insert into StoreBill (billno, tc, gcode, patno, storedate) values ('CSA0000001', 'SA', 'S1', 'IP1', "
         "'2024-04-09 10:00:00')");
    exec("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, qty, rate, amt, gcode, storedate) values "
         "('CSA0000001', 'SA', 'I', 1, 'M2', '', 5, 10, 50, 'S1', '2024-04-09 10:00:00')");
    ASSERT_TRUE(patientissue::savePatientDocument(patientDoc("IP", "IP1", "M2", 2)).ok);
    const auto held = patientissue::heldItems("IP1");
    ASSERT_EQ(held.size(), 1);
    EXPECT_DOUBLE_EQ(held[0].held, 2);

    const QStringList before = snapshot();
    script().clearRecords();
    const patientissue::SaveOutcome over = patientissue::savePatientDocument(patientDoc("RR", "IP1", "M2", 7));
    EXPECT_FALSE(over.ok);
    EXPECT_TRUE(over.message.contains("more than Purchased Quantity")) << over.message.toStdString();
    EXPECT_EQ(snapshot(), before);
    ASSERT_TRUE(patientissue::savePatientDocument(patientDoc("RR", "IP1", "M2", 2)).ok);
    EXPECT_FALSE(patientissue::savePatientDocument(patientDoc("RR", "IP1", "M2", 1)).ok);
    EXPECT_DOUBLE_EQ(stock("M2"), 50 - 5);
}
