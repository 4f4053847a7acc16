/*
 * Turns rows of a test database into laid-out store documents and checks what comes out. The print
 * tests store a layout, a document header and its lines, build the print by document number and
 * tc, and then look for fragments in its text dump; some also compare the whole dump with a golden
 * file and read the words back from a written PDF. The routing tests call reports::openDocPrint by
 * name and watch which opener runs, what reaches the fixture's print sink, or which message
 * appears. Openers that a routing test swaps for its own recorders are replaced again before the
 * test ends.
 */
#include "laid_fixture.h"

#include "platform/reportdoc/ReportViewer.h"
#include "reports/DocPrintOpeners.h"

namespace {

using laidprints::PrintKind;

// The helpers only insert rows and check nothing themselves. A test has to call the layout helper
// and the document helpers before it builds the print, because the build is given just a kind, a
// number and a tc.
class DocPrintsTest : public laidtest::LaidTest {
protected:
    // Stores the same eight columns for whatever code is passed, with the caption going into
    // invoiceAs. isWinPrint is not among the values, so tests that depend on that switch set it
    // with an update afterwards.
    void issueLayout(const QString& code, const QString& caption)
    {
        layout(code,
               {{"invoiceAs", caption}, {"tmargin", 0.2}, {"lmargin", 0.2}, {"vline", 1}, {"psno", "1"},
                {"picode", "1"}, {"batchno", "1"}, {"expirydt", "1"}, {"reptype", "S"}, {"narr", 1},
                {"showTotal", 1}, {"showqtytot", 1}},
               {"SNO", "ICODE", "DESCRIPTION", "BATCH", "EXPIRY DATE", "RATE", "QTY", "AMOUNT"});
    }

    // amt and ramt are separate arguments so that a test can tell which of the two a printed
    // figure came from. extraCols is pasted into the column list, so it has to start with a comma
    // and name as many columns as extra has values.
    void storeDoc(const QString& bill, const QString& tc, const QString& acode, const QString& indentedBy, double amt,
                  double ramt, const QString& extraCols = QString(), const QVariantList& extra = {})
    {
        QVariantList binds{bill, tc, acode, indentedBy, date(2026, 3, 9), date(2026, 3, 9), amt, ramt};
        binds += extra;
        // One mark is added for each extra value. The job work test passes four, giving ", ?, ?,
        // ?, ?" after the literal billdesc: 8 + 4 marks for 12 binds.
        QString marks;
        for (int i = 0; i < extra.size(); ++i)
            marks += QStringLiteral(", ?");
        conn().execute(QStringLiteral("insert into StoreBill (billno, tc, acode, pbillno, bdate, storedate, amt, ramt, "
                                      "billdesc") +
                           extraCols + QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, 'For the ward'") + marks +
                           QLatin1Char(')'),
                       binds);
    }

    // Stored under IR alone, yet the tests print indents of tc II with it as well as IR ones. The
    // code of a layout is therefore not necessarily the tc of the document it serves.
    void indentLayout()
    {
        layout("IR",
               {{"invoiceAs", "Indent No."}, {"vline", 1}, {"psno", "1"}, {"picode", "1"}, {"showbalance", 1},
                {"showlastIdate", 1}, {"lastindentdate", " Last Indent "}, {"showqtytot", 1}, {"narr", 1}},
               {"SNO", "ICODE", "DESCRIPTION", "Balance", "last indent dat", "QTY", "RATE", "AMOUNT"});
    }

    // The table names are parameters because the same indent can be put in the plain tables or in
    // the _DOCUMENT ones. S2 (gcode) raises it on S1 (IndTo); the lines come to 450 + 200 = 650,
    // the header's ramt, and to 15 + 20 = 35 pieces.
    void indent(const QString& table, const QString& lines, const QString& bill, const QVariant& when)
    {
        conn().execute(QStringLiteral("insert into ") + table +
                           QStringLiteral(" (billno, bdate, IndTo, IndBy, gcode, userid, tc, ramt, indentdesc) values "
                                          "(?, ?, 'S1', 'Sister Mary', 'S2', 'nurse', 'II', 650, 'Weekly indent')"),
                       {bill, when});
        conn().execute(QStringLiteral("insert into ") + lines +
                           QStringLiteral(" (sno, billno, icode, rate, qty, amt, tc, gcode) values "
                                          "(1, ?, 'I00001', 30, 15, 450, 'II', 'S2')"),
                       {bill});
        conn().execute(QStringLiteral("insert into ") + lines +
                           QStringLiteral(" (sno, billno, icode, rate, qty, amt, tc, gcode) values "
                                          "(2, ?, 'I00002', 10, 20, 200, 'II', 'S2')"),
                       {bill});
    }
};

TEST_F(DocPrintsTest, DepartmentIssueHeaderTotalsAndWords)
{
    issueLayout("DI", "Issue No.");
    // The two lines are worth 15 * 30 + 20 * 10 = 650, which is amt, while ramt is 700. The figure
    // and the words checked below must therefore come from different fields.
    storeDoc("DI0007", "DI", "D1", "Dr Rao", 650, 700);
    storeLine("DI0007", "DI", 1, "I00001", 15, 30, "B9", date(2027, 1, 31));
    storeLine("DI0007", "DI", 2, "I00002", 20, 10);
    const auto out = laidprints::buildLaidPrint(PrintKind::IssueReceipt, "DI0007", "DI");
    ASSERT_TRUE(out.built);
    const QString dump = out.doc.dump();
    // A failed ASSERT inside expectGolden leaves only that helper, so the checks that follow still
    // run and show which part of the print changed.
    laidtest::expectGolden("issue_department.txt", out.doc);
    EXPECT_TRUE(dump.contains("'Department' b"));
    EXPECT_TRUE(dump.contains("'Casualty' b"));
    EXPECT_TRUE(dump.contains("'Indented By' b"));
    // The total row shows amt right-aligned, the words spell ramt, no quantity total.
    EXPECT_TRUE(dump.contains("'Total' b>"));
    EXPECT_TRUE(dump.contains("'650.00' b>"));
    EXPECT_TRUE(dump.contains("Seven Hundred"));
    EXPECT_FALSE(dump.contains("'Net Amount'"));
    // The layout asks for the totals at the bottom of the page: the block
    // ends on the page foot (no foot height here, so the paper's edge).
    EXPECT_TRUE(dump.contains("RF T 328,16578 11000x260 'For the ward'"));

    int pages = 0;
    const QString text = pdfText(out.doc, "issue.pdf", &pages);
    // An empty text means that no pdftotext was found. The PDF checks are then skipped and pages
    // is still 0, so it may be compared only inside this block.
    if (!text.isEmpty()) {
        EXPECT_EQ(pages, 1);
        EXPECT_TRUE(text.contains("DI0007"));
        EXPECT_TRUE(text.contains("Casualty"));
        EXPECT_TRUE(text.contains("650.00"));
    }
}

TEST_F(DocPrintsTest, ReceiptFromDepartmentWithQuantityDecimalsOnlyWhereSwitchedOn)
{
    issueLayout("DR", "Recieve No.");
    // With an empty acode there is no department to name, which is why the dump must lack the
    // 'Department' heading further down.
    storeDoc("DR0003", "DR", "", "", 45, 45);
    // The defaulted arguments are spelled out to reach the last two: store S1 and the mark R for
    // goods received, where the default would be I.
    storeLine("DR0003", "DR", 1, "I00002", 4.5, 10, QString(), QVariant(), 0, QString(), "S1", "R");
    setSetting("syimdecimal", "2");
    auto out = laidprints::buildLaidPrint(PrintKind::IssueReceipt, "DR0003", "DR");
    ASSERT_TRUE(out.built);
    QString dump = out.doc.dump();
    laidtest::expectGolden("receipt_department.txt", out.doc);
    EXPECT_FALSE(dump.contains("'Department'"));
    // 4.5 lies halfway between two whole numbers, so either rounding is accepted; what matters is
    // that syimdecimal alone brings no decimals.
    EXPECT_TRUE(dump.contains("'5' >") || dump.contains("'4' >"));   // no decimals without sydecimal
    setSetting("sydecimal", "1");
    // Only the dump is built anew. out keeps the document made before sydecimal was set, so the
    // PDF below is written from the one without decimals.
    dump = laidprints::buildLaidPrint(PrintKind::IssueReceipt, "DR0003", "DR").doc.dump();
    EXPECT_TRUE(dump.contains("'4.50' >"));

    int pages = 0;
    const QString text = pdfText(out.doc, "receipt.pdf", &pages);
    if (!text.isEmpty()) {
        EXPECT_EQ(pages, 1);
        EXPECT_TRUE(text.contains("DR0003"));
        EXPECT_TRUE(text.contains("GAUZE ROLL 10CM"));
    }
}

TEST_F(DocPrintsTest, IndentWithBalanceAndLastIndentDate)
{
    indentLayout();
    // Stock of the indenting store S2: 50 received, 12 issued; S1's stock does not count.
    storeLine("X1", "PU", 1, "I00001", 50, 30, QString(), QVariant(), 0, QString(), "S2", "R");
    storeLine("X2", "DI", 1, "I00001", 12, 30, QString(), QVariant(), 0, QString(), "S2", "I");
    storeLine("X3", "PU", 1, "I00001", 99, 30, QString(), QVariant(), 0, QString(), "S1", "R");
    indent("INDENTM", "INDENTTR", "IN0001", date(2026, 2, 20, 10));
    indent("INDENTM", "INDENTTR", "IN0002", date(2026, 3, 14, 8));   // same day: not an earlier indent
    // This is the indent that gets printed. IN0002 is three hours older but of the same day, so a
    // comparison by time instead of by day would pick 14 March as the last indent, not 20
    // February.
    indent("INDENTM", "INDENTTR", "IN0003", date(2026, 3, 14, 11));
    const auto out = laidprints::buildLaidPrint(PrintKind::Indent, "IN0003", "II");
    ASSERT_TRUE(out.built);
    const QString dump = out.doc.dump();
    laidtest::expectGolden("indent_store.txt", out.doc);
    // The name comes from IndTo, S1, and the 'Ward store' below from gcode, S2; both codes are
    // looked up in VqStore.
    EXPECT_TRUE(dump.contains("'Main store' b"));      // indented to
    EXPECT_TRUE(dump.contains("'From Store' b"));
    EXPECT_TRUE(dump.contains("'Ward store' b"));
    EXPECT_TRUE(dump.contains("'38.00' >"));           // balance in S2
    EXPECT_TRUE(dump.contains("'20/02/26'"));          // the last earlier indent
    EXPECT_TRUE(dump.contains("'Last Indent'"));
    // 15 + 20 from the two lines, printed whole although the balance column carries two decimals.
    EXPECT_TRUE(dump.contains("'35' b>"));             // quantity total
    EXPECT_TRUE(dump.contains("'Weekly indent'"));

    int pages = 0;
    const QString text = pdfText(out.doc, "indent.pdf", &pages);
    if (!text.isEmpty()) {
        EXPECT_EQ(pages, 1);
        EXPECT_TRUE(text.contains("IN0003"));
        EXPECT_TRUE(text.contains("Sister Mary"));
    }
}

TEST_F(DocPrintsTest, ReceivingTwinShowsTheRaisingStoresBalance)
{
    // The IR document swaps the roles: gcode is S1 and the raising store S2 stands in IndTo. The
    // balance has to follow IndTo here, whereas for an II indent it follows gcode.
    indentLayout();
    storeLine("X1", "PU", 1, "I00001", 50, 30, QString(), QVariant(), 0, QString(), "S2", "R");
    storeLine("X3", "PU", 1, "I00001", 99, 30, QString(), QVariant(), 0, QString(), "S1", "R");
    // The twin of an indent raised by S2 on S1: the stores swapped.
    conn().execute("insert into INDENTM (billno, bdate, IndTo, gcode, userid, tc, ramt) values "
                   "('IN0005', ?, 'S2', 'S1', 'nurse', 'IR', 450)",
                   {date(2026, 3, 14)});
    conn().execute("insert into INDENTTR (sno, billno, icode, rate, qty, amt, tc, gcode) values "
                   "(1, 'IN0005', 'I00001', 30, 15, 450, 'IR', 'S1')");
    const QString dump = laidprints::buildLaidPrint(PrintKind::Indent, "IN0005", "IR").doc.dump();
    // This positive check also proves that something was built. The one after it would pass on an
    // empty dump as well.
    EXPECT_TRUE(dump.contains("'50.00' >")) << dump.toStdString();
    EXPECT_FALSE(dump.contains("'99.00' >"));
}

TEST_F(DocPrintsTest, DepartmentIndentNamesTheDepartmentAndNoStore)
{
    // Amount listed before the quantity: with vertical lines the next
    // heading starts on the amount's line, its field 50 twips right of it.
    layout("ID", {{"invoiceAs", "Indent No."}, {"vline", 1}}, {"DESCRIPTION", "AMOUNT", "QTY"});
    // IndTo holds a department code here, not a store code, so the name has to be found in
    // department: D1 is Casualty.
    conn().execute("insert into INDENTM (billno, bdate, IndTo, gcode, userid, tc, ramt) values "
                   "('DN0001', ?, 'D1', 'S1', 'nurse', 'ID', 90)",
                   {date(2026, 3, 14)});
    conn().execute("insert into INDENTTR (sno, billno, icode, rate, qty, amt, tc, gcode) values "
                   "(1, 'DN0001', 'I00002', 10, 9, 90, 'ID', 'S1')");
    const QString dump = laidprints::buildLaidPrint(PrintKind::Indent, "DN0001", "ID").doc.dump();
    EXPECT_TRUE(dump.contains("'Name' b"));
    EXPECT_TRUE(dump.contains("'Casualty' b"));
    EXPECT_FALSE(dump.contains("From Store"));
    // Every flag off: the description is 7450 plus the hidden item code's
    // 140; the amount heading at 7730 and its line at 8970, where the
    // quantity heading starts; the quantity field 50 right of it.
    EXPECT_TRUE(dump.contains("PH T 60,650 7590x260 'Description'")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("PH T 8970,650 800x260 'Qty' >"));
    // 8970 + 50 = 9020, with the heading's width of 800 kept. The first line stands at 970, below
    // the headings at 650.
    EXPECT_TRUE(dump.contains("D T 9020,970 800x260 '9' >"));
}

TEST_F(DocPrintsTest, IndentAwaitingApprovalPrintsFromThePendingTables)
{
    indentLayout();
    // Nothing is written to INDENTM or INDENTTR for IN0009, so the item names expected below can
    // only have come through the pending rows.
    indent("INDENTM_DOCUMENT", "INDENTTR_DOCUMENT", "IN0009", date(2026, 3, 14, 11));
    const auto out = laidprints::buildLaidPrint(PrintKind::Indent, "IN0009", "II");
    ASSERT_TRUE(out.built);
    const QString dump = out.doc.dump();
    EXPECT_TRUE(dump.contains("'SALINE 500ML'"));
    EXPECT_TRUE(dump.contains("'GAUZE ROLL 10CM'"));
}

TEST_F(DocPrintsTest, JobWorkIssueWithTransporterDetailsClearOfTheNarration)
{
    layout("FI",
           {{"invoiceAs", "Job No."}, {"vline", 1}, {"psno", "1"}, {"picode", "1"}, {"narr", 1}, {"showtransdet", 1},
            {"transtp", -1}, {"reptype", "S"}},
           {"SNO", "ICODE", "DESCRIPTION", "RATE", "QTY", "AMOUNT"});
    // acode is a store code here, and the print must show that store's name as the party. The four
    // extra values fill the transporter block that showtransdet turns on.
    storeDoc("JW0002", "FI", "S2", "", 300, 300, ", GIRNO, TRANSPORT, wt, PVTMARK",
             {"GR-77", "Fast Movers", "12 kg", "VQ"});
    storeLine("JW0002", "FI", 1, "I00002", 30, 10);
    const auto out = laidprints::buildLaidPrint(PrintKind::JobWork, "JW0002", "FI");
    ASSERT_TRUE(out.built);
    const QString dump = out.doc.dump();
    // The dump carries positions, so the golden compare is what holds the transporter block in its
    // place relative to the narration. The checks after it look for texts alone.
    laidtest::expectGolden("jobwork_issue.txt", out.doc);
    EXPECT_TRUE(dump.contains("'Ward store' b"));   // the party named by its store
    EXPECT_TRUE(dump.contains("'G R No' u"));
    EXPECT_TRUE(dump.contains("'P.Mark ' u"));
    EXPECT_TRUE(dump.contains("'Fast Movers'"));

    int pages = 0;
    const QString text = pdfText(out.doc, "jobwork.pdf", &pages);
    if (!text.isEmpty()) {
        EXPECT_EQ(pages, 1);
        EXPECT_TRUE(text.contains("JW0002"));
        EXPECT_TRUE(text.contains("Fast Movers"));
    }
}

TEST_F(DocPrintsTest, OpenersByNamePrintOrPreview)
{
    // openDocPrint finds its opener by name, so the registration has to come before the first
    // request.
    laidprints::registerLaidPrints();
    issueLayout("DI", "Issue No.");
    storeDoc("DI0007", "DI", "D1", "", 650, 650);
    storeLine("DI0007", "DI", 1, "I00001", 15, 30);
    reports::DocPrintRequest r;
    r.docNo = "DI0007";
    r.tc = "DI";
    // Without preview the document goes straight to print, which in this fixture means the sink
    // that fills printed.
    r.preview = false;
    ASSERT_TRUE(reports::openDocPrint("first.printIssueReceiptCrystal", r));
    // An ASSERT, because the next line indexes printed[0] and must not run on an empty vector.
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0].contains("'DI0007' b"));
    // These names are only checked for being registered; none of them is run here.
    for (const char* name : {"cmnform.printBillCrystal", "first.printIndentCrystal", "first.printJobWorkCrystal"})
        EXPECT_TRUE(reports::hasDocPrintOpener(name)) << name;

    laidprints::LaidPrintForm* preview = laidprints::openLaidPrint(PrintKind::IssueReceipt, "DI0007", "DI", true);
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->viewer(), nullptr);
    EXPECT_EQ(preview->viewer()->zoom(), 75);
    EXPECT_EQ(preview->viewer()->pageCount(), 1);
    // Opening the preview must not print as well, so the count is still the one left by the direct
    // print above.
    EXPECT_EQ(printed.size(), 1u);
    preview->close();
}

// The store document prints reach the laid-out print when the layout asks
// for a Windows print, and say so when it does not.
TEST_F(DocPrintsTest, StoreDocumentPrintFollowsTheLayoutsWindowsPrintSwitch)
{
    laidprints::registerLaidPrints();
    issueLayout("DI", "Issue No.");
    storeDoc("DI0007", "DI", "D1", "", 650, 650);
    storeLine("DI0007", "DI", 1, "I00001", 15, 30);
    reports::DocPrintRequest r;
    r.docNo = "DI0007";
    r.tc = "DI";
    r.preview = false;
    // The switch is set after the layout row exists, since an update of a missing row would change
    // nothing and raise no error.
    conn().execute("update storepageset set isWinPrint = 1 where code = 'DI'");
    ASSERT_TRUE(reports::openDocPrint("first.printStoreIssueDocument", r));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0].contains("'DI0007' b"));

    conn().execute("update storepageset set isWinPrint = 0 where code = 'DI'");
    // The request still returns true when the layout declines the Windows print: the opener was
    // found and answered with a message, and printed does not grow.
    ASSERT_TRUE(reports::openDocPrint("first.printStoreIssueDocument", r));
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_EQ(script().lastMessage().text, "The text print of this document is not available in this version");
    for (const char* name : {"first.printIssueDocument", "first.printIndentDocument"})
        EXPECT_TRUE(reports::hasDocPrintOpener(name)) << name;
}

// Without the text prints, the store and patient issue print still hands
// each kind to the laid-out print of its own kind.
TEST_F(DocPrintsTest, StoreAndPatientIssuesGoToTheirOwnLaidOutPrint)
{
    laidprints::registerLaidPrints();
    QStringList got;
    // Recorders take the place of the real openers and note their own name with the number and tc
    // they were given. No document D1 is stored, as only the routing is tested.
    for (const char* name : {"first.printIssueReceiptCrystal", "first.printJobWorkCrystal"})
        reports::registerDocPrintOpener(name, [&got, name](const reports::DocPrintRequest& r) {
            got << QString::fromLatin1(name) + ' ' + r.docNo + '/' + r.tc;
        });
    // Five of the codes equal the tc of the requests below, but the layouts are stored as JI and
    // IIP where the requests carry FI and IP.
    for (const char* code : {"SI", "RS", "JI", "IIP", "DR", "FR", "IA"}) {
        issueLayout(code, "No.");
        conn().execute("update storepageset set isWinPrint = 1 where code = ?", {QString::fromLatin1(code)});
    }
    for (const char* tc : {"SI", "RS", "FI", "IP", "DR", "FR", "IA"}) {
        reports::DocPrintRequest r;
        r.docNo = "D1";
        r.tc = tc;
        ASSERT_TRUE(reports::openDocPrint("first.printIssueDocument", r));
    }
    // The list also fixes the order and shows that the tc is handed on unchanged: FI arrives as
    // FI, not as its layout code JI.
    EXPECT_EQ(got, (QStringList{"first.printJobWorkCrystal D1/SI", "first.printJobWorkCrystal D1/RS",
                                "first.printIssueReceiptCrystal D1/FI", "first.printIssueReceiptCrystal D1/IP",
                                "first.printIssueReceiptCrystal D1/DR", "first.printJobWorkCrystal D1/FR",
                                "first.printJobWorkCrystal D1/IA"}));
    // Puts the real openers back over the recorders, which hold a reference to got and must not be
    // called once this test has returned.
    laidprints::registerLaidPrints();
}

// A goods receipt awaiting approval without a layout row goes to its
// laid-out print, which makes the row; a text layout says the text print is
// not there yet.
TEST_F(DocPrintsTest, GoodsReceiptPrintRoute)
{
    laidprints::registerLaidPrints();
    QStringList opened;
    reports::registerDocPrintOpener("first.printGrnCrystal",
                                    [&opened](const reports::DocPrintRequest& r) { opened << r.docNo + '/' + r.tc; });
    reports::DocPrintRequest r;
    r.docNo = "GRN0000001";
    r.tc = "PU";
    // No layout is stored before this call, so it takes the route without a row. The second
    // request below has one with the switch at 0.
    ASSERT_TRUE(reports::openDocPrint("first.printGrnDocument", r));
    EXPECT_EQ(opened, QStringList{"GRN0000001/PU"});

    issueLayout("PR", "Serial No.");
    conn().execute("update storepageset set isWinPrint = 0 where code = 'PR'");
    r.tc = "PR";
    ASSERT_TRUE(reports::openDocPrint("first.printGrnDocument", r));
    // Still one entry: the PR request ended in the message and did not reach the recorder.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(script().lastMessage().text, "The text print of this document is not available in this version");
    // An empty function replaces the recorder, whose reference to opened ends with this test.
    reports::registerDocPrintOpener("first.printGrnCrystal", {});
}

}  // namespace
