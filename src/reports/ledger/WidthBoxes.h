#pragma once
// The width frame of a report window's print (F5): one named, captioned box
// per printed column, each a box of whole numbers.
#include "controls/zuTextBox.h"
#include "reports/WindowParts.h"

#include <QFormLayout>
#include <QString>

namespace ledgerrep {

inline controls::zuTextBox* addWidthBox(QFormLayout* rows, QWidget* frame, const char* name, const char* caption,
                                        const char* value = nullptr)
{
    auto* box = new controls::zuTextBox(frame);
    box->setObjectName(QString::fromLatin1(name));
    reports::parts::makeWidthBox(box);
    if (value)
        box->setText(QString::fromLatin1(value));
    rows->addRow(QString::fromLatin1(caption), box);
    return box;
}

} // namespace ledgerrep
