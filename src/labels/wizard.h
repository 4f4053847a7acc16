#pragma once
// The label setting wizard: step 1 chooses the data source (item tags),
// step 2 the fields to place on the label.
#include "platform/ui/VqForm.h"

#include <QStringList>

class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace labels {

class labelsettingwizard1 : public ui::VqForm {
    Q_OBJECT
public:
    explicit labelsettingwizard1(QWidget* parent = nullptr);

    QString TabName = QStringLiteral("ViewStoreItemTag");
    QStringList mycoll;   // the chosen field names, blanks included

    QStackedWidget* steps;
    QRadioButton* optItemTags;
    QPushButton* Command1;   // Next
    QPushButton* Command2;   // Cancel
    QTableWidget* fg1;       // available fields
    QTableWidget* fg3;       // values of the current field
    QTableWidget* fg2;       // selected fields
    QPushButton* cmdPrevious;
    QPushButton* cmdFinish;

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    void next();
    void pick();
    void previewField(int row);
};

} // namespace labels
