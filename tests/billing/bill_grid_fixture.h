#pragma once
// The bill form worked through its grid: the bill fixture with the scheme
// tables, items with barcodes and rates, a user at the pick lists who takes
// the queued codes, and helpers that type into a cell as a user does.
#include "bill_fixture.h"
#include "Keyboard.h"

#include "common/codelookup.h"
#include "common/text.h"
#include "platform/ui/FlexGrid.h"
#include "session/launchers.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace billtest {

using billing::Bills;

class BillGridTest : public BillSaveTest {
protected:
    // The stand-in window of the ledger routine is up (the accounts module is
    // not part of the billing tests), and closed again.
    static bool ledgerStandInShown()
    {
        bool shown = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (session::placeholderFor(w) == QLatin1String("cmnform.showAccountLedger") && w->isVisible()) {
                shown = true;
                delete w;
            }
        return shown;
    }
    void SetUp() override
    {
        BillSaveTest::SetUp();
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name == QLatin1String("corschmast") || t.name == QLatin1String("schemedef"))
                common::createOrAlterTable(t.columns, t.name);
        common::createOrAlterTable({QStringLiteral("minrate,minrate float null"), QStringLiteral("unitwt,unitwt float null"),
                                    QStringLiteral("reorder,reorder float null")},
                                   QStringLiteral("item"));
        common::createOrAlterTable({QStringLiteral("qty,qty float null"), QStringLiteral("qty1,qty1 float null")},
                                   QStringLiteral("schemedef"));
        conn().execute("update item set Prate = 8, barcode = 'B-I1', saleac = 'SALES', purcac = 'PURCH' where code = 'I1'");
        conn().execute("update item set barcode = 'SHARED', rate = 20 where code in ('I2', 'I3')");
        conn().execute("update CLIENT set sgrp = 'SALE ' where code = 'SALES'");
        conn().execute("update CLIENT set sgrp = 'PURC ' where code = 'PURCH'");
        // The user at the lists: takes the codes queued, else the first row
        // whose name begins with what was typed.
        common::setPickListHook([this](const common::PickRequest& r) {
            captions << r.caption;
            const QString want = picks.isEmpty() ? QStringLiteral("<typed>") : picks.takeFirst();
            common::PickResult out;
            if (want.isEmpty())
                return out;
            db::Recordset rs = r.conn->openRecordset(r.query + QStringLiteral(" order by ") + r.orderExpr);
            if (r.multiSelect) {
                for (const QString& c : want.split(QLatin1Char(',')))
                    r.results->add(c, c);
                return out;
            }
            for (; !rs.eof(); rs.moveNext()) {
                const int codeAt = rs.hasField(QStringLiteral("code")) ? rs.fieldIndex(QStringLiteral("code")) : 0;
                const bool hit = want == QLatin1String("<typed>")
                                     ? common::toText(rs.value(QStringLiteral("name")))
                                           .startsWith(r.prevValue, Qt::CaseInsensitive)
                                     : common::toText(rs.value(codeAt)).trimmed() == want;
                if (!hit)
                    continue;
                out.cancelled = false;
                for (int i = 0; i < rs.fieldCount(); ++i) {
                    out.fieldNames << rs.fieldInfo(i).name;
                    out.row << rs.value(i);
                }
                return out;
            }
            return out;
        });
    }
    void TearDown() override
    {
        common::setPickListHook({});
        BillSaveTest::TearDown();
    }

    // Puts the cursor on a cell, opens its editor with Enter on the grid,
    // types over the text and leaves with Enter, all as keys to the focused
    // widget. False when the cell check kept the editor open.
    bool type(Bills& b, int row, const QString& field, const QString& text)
    {
        vqtest::Keyboard::activate(&b);
        for (int i = 0; i < 20 && b.MSHFlexGrid1->rows() <= row; ++i)
            vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);   // the Add button
        if (b.MSHFlexGrid1->rows() <= row) {
            ADD_FAILURE() << "Alt+A added no line at " << vqtest::Keyboard::focusPath().toStdString();
            return false;
        }
        b.MSHFlexGrid1->setRow(row);
        b.MSHFlexGrid1->setCol(b.gridCol(field));
        // Straight to the grid, as a click does, whatever the header holds.
        if (!b.MSHFlexGrid1->isAncestorOf(vqtest::Keyboard::focused()))
            b.runtime().setFocusUnchecked(b.MSHFlexGrid1);
        vqtest::Keyboard::enter();
        QWidget* e = b.visibleEditor();
        if (!e) {
            ADD_FAILURE() << "no editor for " << field.toStdString() << " at " << vqtest::Keyboard::focusPath().toStdString();
            return false;
        }
        if (vqtest::Keyboard::focused() != e) {
            ADD_FAILURE() << "the editor of " << field.toStdString() << " has no focus: "
                          << vqtest::Keyboard::focusPath().toStdString();
            return false;
        }
        // Over whatever the cell held.
        vqtest::Keyboard::press(Qt::Key_Home);
        vqtest::Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
        if (text.isEmpty())
            vqtest::Keyboard::press(Qt::Key_Delete);
        else
            vqtest::Keyboard::type(text);
        vqtest::Keyboard::enter();
        return !b.visibleEditor();
    }
    static QString cell(Bills& b, int row, const char* field) { return b.cellText(row, QString::fromLatin1(field)); }
    // Each text typed whole on a line's figure cell (its first key opens the
    // line editor) and Enter: the figure typed, a figure below zero refused
    // on its cell as the save refuses it, a lone point or sign keeping the
    // cell's figure with no message, a letter dropped, and no number refused
    // on its cell with the figure kept.
    void eachTextOnTheLineEditor(Bills& b, const QString& field)
    {
        const struct {
            const char* typed;
            const char* taken;   // nullptr: refused
        } cases[] = {{"-5", nullptr},    {"+5", "5"},       {".5", "0.5"},         {"5-", nullptr},
                     {"1.2.3", nullptr}, {"1e3", nullptr},  {"1000", "1000"},      {"2500.75", "2500.75"},
                     {"1,250", "1250"},  {".", "3"},        {"-", "3"},
                     // A letter typed first opens the box on the figure and is dropped.
                     {"q", "3"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(field.toStdString() + " " + c.typed);
            ASSERT_TRUE(type(b, 1, field, "3"));
            b.MSHFlexGrid1->setCol(b.gridCol(field));
            if (!b.MSHFlexGrid1->isAncestorOf(vqtest::Keyboard::focused()))
                b.runtime().setFocusUnchecked(b.MSHFlexGrid1);
            script().clearRecords();
            vqtest::Keyboard::type(QString::fromLatin1(c.typed));
            vqtest::Keyboard::enter();
            const double figure = common::toDouble(b.cellText(1, field));
            if (c.taken) {
                EXPECT_EQ(script().messages(), QStringList{});
                EXPECT_DOUBLE_EQ(figure, common::toDouble(QString::fromLatin1(c.taken)));
                EXPECT_FALSE(b.zuTextBox1->isVisible());
            } else {
                EXPECT_EQ(script().messages().size(), 1) << script().messages().join('|').toStdString();
                EXPECT_DOUBLE_EQ(figure, 3);
                EXPECT_TRUE(b.zuTextBox1->isVisible());
                vqtest::Keyboard::esc();
            }
        }
    }
    void writeOrCompareGolden(const QString& name, const QString& text)
    {
        const QString path = QStringLiteral(VQ_TEST_SOURCE_DIR "/golden/%1.txt").arg(name);
        if (qEnvironmentVariableIsSet("VQ_WRITE_GOLDEN")) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text.toUtf8());
        }
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(text.toStdString(), QString::fromUtf8(in.readAll()).toStdString()) << name.toStdString();
    }
    static QString columnsOf(const Bills& b)
    {
        const QString all = b.describe();
        return all.mid(all.indexOf(QLatin1String("columns:")), all.indexOf(QLatin1String("heads:")) - all.indexOf(QLatin1String("columns:")));
    }

    QStringList picks;
    QStringList captions;
};

} // namespace billtest
