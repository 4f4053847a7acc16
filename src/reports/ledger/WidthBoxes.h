#pragma once
// The width frame of a report window's print (F5): one named, captioned box
// per printed column, each a box of whole numbers.
#include "controls/zuTextBox.h"

#include <QFormLayout>
#include <QString>

namespace ledgerrep {

inline controls::zuTextBox* addWidthBox(QFormLayout* rows, QWidget* frame, const char* name, const char* caption,
                                        const char* value = nullptr)
{
    // A width is a whole number of characters: a refused text never drops a column.
    auto* box = new controls::zuTextBox(frame);
    box->setObjectName(QString::fromLatin1(name));
    box->setNumeric(true, 0, false);
    // Laid out in a crowded frame the box keeps a height a figure can be read in.
    box->setMinimumHeight(box->sizeHint().height());
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    if (value)
        box->setText(QString::fromLatin1(value));
    rows->addRow(QString::fromLatin1(caption), box);
    return box;
}

} // namespace ledgerrep
