// "Save Print Labels" of the order form: the grid's lines and the header as
// label rows, then the label window. The order itself is not saved.
#include "documents/orderedit/frmSapuOr.h"

#include "common/text.h"
#include "documents/orderedit/frmlabel.h"
#include "documents/orderedit/orderlabels.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

#include <QDateEdit>
#include <QLineEdit>

namespace orderedit {

void frmSapuOr::Cmdlabels_Click()
{
    if (!commitOpenEditor())
        return;
    LabelOrder o;
    o.billNo = bno->text();
    o.date = zuDate1->date();
    o.acode = cno->text();
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        o.lines << LabelLine{cellText(r, QStringLiteral("icode")), cellText(r, QStringLiteral("igrp")),
                             cellValue(r, QStringLiteral("qty")), cellValue(r, QStringLiteral("rate"))};
    if (exportOrderLabels(o) < 0)
        return;
    frmlabel labels(this);
    labels.ORDERNO = bno->text();
    ui::dialogs().showModal(&labels);
}

} // namespace orderedit
