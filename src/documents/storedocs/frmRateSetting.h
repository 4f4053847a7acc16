#pragma once
// The rate basis of one kind of issue or receipt: MRP, purchase rate,
// average purchase rate or effective purchase rate, kept as a store setting
// that the issue-rate routine reads at once.
#include "platform/ui/VqForm.h"

class QRadioButton;

namespace storedocs {

class frmRateSetting : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
public:
    explicit frmRateSetting(QWidget* parent = nullptr);

    QString tc;

    void Form_Load();
    void loadtagvalue(const QString& key);
    // Stores the chosen basis; false (the window stays open) when the write failed.
    bool Cmdsave_Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    bool m_loaded = false;
    int m_basis = 0;
    QRadioButton* m_options[4];
};

} // namespace storedocs
